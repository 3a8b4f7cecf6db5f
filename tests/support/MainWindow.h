#pragma once
// GUI tests in the main window: the application started as the user starts it, with its window
// shown and exposed, and pictures of the window kept on request.

#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/TOLVApp.h"

#include <QCoreApplication>
#include <QSize>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The started application; `frame` is null where the start failed or the window was never
// exposed. A recording platform the test installs must outlive it.
struct MainWindow {
    std::unique_ptr<CTOLVApp> app;
    CMainFrame* frame = nullptr;
    CTOLVDoc* doc = nullptr;
};

// Starts the application with the command line `args`; a `size` other than the empty one is
// given to the window before it is waited for.
inline MainWindow StartMainWindow(const QStringList& args = {}, const QSize& size = {}) {
    MainWindow w;
    w.app = std::make_unique<CTOLVApp>(false);
    if (!w.app->InitInstance(args))
        return w;
    w.doc = w.app->Doc();
    CMainFrame* frame = w.app->MainFrame();
    if (!size.isEmpty())
        frame->resize(size);
    if (QTest::qWaitForWindowExposed(frame))
        w.frame = frame;
    QCoreApplication::processEvents();
    return w;
}

// The texts of message boxes, one a line, for a comparison that shows them all when it fails.
inline QString Joined(const std::vector<std::string>& texts) {
    QString all;
    for (const std::string& t : texts)
        all += QString::fromStdString(t) + "\n";
    return all;
}

// With TOLV_SCREENSHOTS set to a folder, saves a picture of `window` there as <name>.png.
inline void Screenshot(QWidget* window, const char* name) {
    const QByteArray folder = qgetenv("TOLV_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    window->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

} // namespace testsupport
