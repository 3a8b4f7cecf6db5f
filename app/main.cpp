#include <QApplication>
#include <QMainWindow>

#include <clocale>

#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Files keep the "C" notation for numbers whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::qt::QtPlatform platformServices;
    QMainWindow w;
    w.setWindowTitle("TOLV");
    w.showMaximized();
    return app.exec();
}
