#include "app/gui/TOLVApp.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TOLV");
    QApplication::setOrganizationName("PELD");
    // Files keep the "C" notation for numbers whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    CTOLVApp theApp;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!theApp.InitInstance(args))
        return 1;
    return app.exec();
}
