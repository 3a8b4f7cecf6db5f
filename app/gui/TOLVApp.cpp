#include "app/gui/TOLVApp.h"

#include "analysis/gui/NewProjectDlg.h"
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
    m_pDoc->SetNewProjectDialog([this](CTOLVDoc&) -> std::optional<NewProjectChoice> {
        analysisGUI::CNewProjectDlg dlg(m_frame.get());
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Choice();
    });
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
    if (args.isEmpty() || args.first().isEmpty() || !m_pDoc->OpenDocumentFile(args.first().toStdString()))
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
