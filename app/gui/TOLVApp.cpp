#include "app/gui/TOLVApp.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/AboutDlg.h"
#include "app/gui/MainFrame.h"
#include "common/gui/StatusProgress.h"
#include "platform/qt/QtPlatform.h"

#include <QGuiApplication>
#include <QScreen>

CTOLVApp* CTOLVApp::s_pApp = nullptr;

CTOLVApp::CTOLVApp(bool installQtPlatform) {
    s_pApp = this;
    if (installQtPlatform)
        m_platform = std::make_unique<platform::qt::QtPlatform>();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // Standing in until the document takes File > New and File > Open itself.
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CTOLVApp::~CTOLVApp() {
    // The frame goes first: it refers to the document and installs its progress.
    m_frame.reset();
    m_doc.reset();
    m_platform.reset();
    if (s_pApp == this)
        s_pApp = nullptr;
}

bool CTOLVApp::InitInstance(const QStringList& args) {
    m_doc = std::make_unique<CTOLVDoc>();
    m_pDoc = m_doc.get();
    m_frame = std::make_unique<CMainFrame>(m_pDoc);
    m_frame->SetAppTarget(this);
    m_pDoc->SetViews(m_frame.get());
    if (m_platform)
        m_platform->SetProgress(&m_frame->Progress());
    else {
        platform::Services s = platform::Current();
        s.progress = &m_frame->Progress();
        platform::Install(s);
    }

    // Without a window manager a maximised window keeps its first size: start at the screen's.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_frame->resize(screen->availableGeometry().size());
    m_frame->showMaximized();
    // A project file on the command line is opened as with File > Open, without the dialog;
    // when it cannot be opened the program goes on with a new document.
    if (!args.isEmpty() && !args.first().isEmpty())
        m_pDoc->OpenDocumentFile(args.first().toStdString());
    else
        m_pDoc->OnNewDocument();
    m_frame->InitialUpdate();
    m_frame->TitleChanged();
    m_frame->UpdateCommandUI();
    return true;
}

void CTOLVApp::OnAppAbout() {
    CAboutDlg dlg(m_frame.get());
    dlg.exec();
}

void CTOLVApp::OnFileNew() {
    if (m_pDoc && !m_pDoc->m_bBusy.IsSet())
        m_pDoc->OnNewDocument();
}

void CTOLVApp::OnFileOpen() {
    if (!m_pDoc || m_pDoc->m_bBusy.IsSet() || !platform::FileDialogs())
        return;
    platform::FileDialogRequest request;
    request.title = "Open";
    request.filters = {{"TOLV Document", {"*.vdr"}}, {"All files", {"*"}}};
    request.initialPath = m_pDoc->GetPathName();
    if (auto path = platform::FileDialogs()->OpenFile(request))
        m_pDoc->OpenDocumentFile(*path);
}
