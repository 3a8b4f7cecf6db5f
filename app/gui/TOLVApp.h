#pragma once
// The application: owns the platform services, the one document and the main frame, and
// runs the start-up road (command-line project file, maximised window).

#include "app/CommandTarget.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CTOLVDoc;
class CMainFrame;
namespace platform::qt {
class QtPlatform;
}

class CTOLVApp : public QObject, public CCommandTarget {
    Q_OBJECT
public:
    // installQtPlatform false: the caller (a test) has installed its own services.
    explicit CTOLVApp(bool installQtPlatform = true);
    ~CTOLVApp() override;

    // args: the command line without the program name. A first argument is opened as the
    // project file. Returns false only when the main window cannot be built.
    bool InitInstance(const QStringList& args);

    static CTOLVApp* Instance() { return s_pApp; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    CTOLVDoc* Doc() const { return m_pDoc; }

    void OnAppAbout();

    CTOLVDoc* m_pDoc = nullptr; // the one document

private:
    static CTOLVApp* s_pApp;
    std::unique_ptr<platform::qt::QtPlatform> m_platform;
    std::unique_ptr<CTOLVDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};
