// Run Solver, Help > About solver and Tools > solver path: the solver is an outside program
// started by a worker thread; the worker shares only the busy cell with the document and
// reaches the UI thread through the views' poster.

#include "app/CommandIds.h"
#include "app/SolverProcess.h"
#include "app/TOLVDoc.h"
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {
constexpr const char* kNoDataFile = "A data file must be loaded,\nor the current data must be saved.";
constexpr const char* kNoSolutions = "Cannot start from a previous run.\n\nThe 'solutions' file is not found.";
constexpr const char* kReplaceOldSolutions = "Original solution (old_solution) file existent\nReplace  ?";
constexpr const char* kCopyFailed = "Error: copy solutions file.";
const std::string kNotStarted = "The solver is not started. The model needs these mended first:";
constexpr const char* kSolverNotFound = "External program Vendralume not found.\n";

// The solver missing, and where its path is set.
std::string SolverNotFoundText(const std::string& path) {
    return std::string(kSolverNotFound) +
           (path.empty() ? "No path is set for it" : "There is no file at " + path) +
           ": choose the program with Tools > \"Set Vendralume path...\".";
}

bool SolverExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}
} // namespace

void CTOLVDoc::RegisterSolverCommands() {
    OnCommand(ID_RUN_SOLVER, [this] { OnRunSolver(); });
    OnCommand(ID_ABOUT_SOLVER, [this] { OnAboutSolver(); });
    OnCommand(ID_SET_SOLVER_PATH, [this] { OnSetSolverPath(); });
    // Offered for a model that can be saved; one the solver would not take yet is answered
    // with the list of why.
    OnUpdateCommand(ID_RUN_SOLVER, [this](CCmdUI& ui) { OnUpdateSaveAndRun(ui); });
    OnUpdateCommand(ID_ABOUT_SOLVER, [this](CCmdUI& ui) { ui.Enable(!m_bBusy.IsSet()); });
    OnUpdateCommand(ID_SET_SOLVER_PATH, [this](CCmdUI& ui) { ui.Enable(!m_bBusy.IsSet()); });
}

void CTOLVDoc::OnRunSolver() {
    if (m_strPathName.empty()) {
        platform::MessageBox(kNoDataFile, platform::MB_ICONWARNING);
        return;
    }
    // Everything the save would warn about keeps the solver from starting, the save's own
    // findings (a mesh not carried along) included.
    std::vector<std::string> problems = SolverProblems();
    if (const std::string analysis = AnalysisSaveWarning(); !analysis.empty())
        problems.insert(problems.begin(), analysis);
    if (!problems.empty()) {
        platform::MessageBox(kNotStarted + ProblemListText(problems), platform::MB_ICONWARNING);
        return;
    }
    if (!m_bBusy.TrySet())
        return;
    m_nRunKind = 0;
    std::vector<std::string> warned;
    const bool saved = SaveDocument(m_strPathName, true, {}, &warned);
    if (!warned.empty())
        platform::MessageBox(kNotStarted + ProblemListText(warned), platform::MB_ICONWARNING);
    if (!saved || !warned.empty()) {
        m_bBusy.Clear();
        return;
    }
    const std::string folder = solverRun::ProjectFolderOf(m_strPathName);
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);

    if (m_stepAndInit.m_restartStep != -1) {
        std::error_code ec;
        const fs::path solutions = dir / "solutions";
        const fs::path old = dir / "old_solutions";
        if (!fs::exists(solutions, ec)) {
            platform::MessageBox(kNoSolutions, platform::MB_ICONERROR);
            m_bBusy.Clear();
            return;
        }
        bool copy = true;
        if (fs::exists(old, ec))
            copy = platform::MessageBox(kReplaceOldSolutions, platform::MB_YESNO) == platform::IDYES;
        if (copy && !fs::copy_file(solutions, old, fs::copy_options::overwrite_existing, ec)) {
            platform::MessageBox(kCopyFailed, platform::MB_OK);
            m_bBusy.Clear();
            return;
        }
    }

    if (!SolverExists(m_strSolverPath)) {
        platform::MessageBox(SolverNotFoundText(m_strSolverPath), platform::MB_ICONERROR);
        m_bBusy.Clear();
        return;
    }
    const solverRun::CSolverCommand command = solverRun::MakeRunCommand(m_strSolverPath, m_strPathName);
    StartSolverWorker(0, command.program, command.args, (dir / solverRun::kSolverLogName).string());
}

void CTOLVDoc::OnAboutSolver() {
    if (!m_bBusy.TrySet())
        return;
    m_nRunKind = 1;
    if (!SolverExists(m_strSolverPath)) {
        platform::MessageBox(SolverNotFoundText(m_strSolverPath), platform::MB_ICONERROR);
        m_bBusy.Clear();
        return;
    }
    const solverRun::CSolverCommand command = solverRun::MakeAboutCommand(m_strSolverPath);
    StartSolverWorker(1, command.program, command.args, std::string());
}

void CTOLVDoc::OnSetSolverPath() {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired())
        return;
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Set Vendralume path";
    request.initialPath = platform::Profile().GetString("Settings", "Solver", "");
    if (auto path = dialogs->OpenFile(request)) {
        platform::Profile().WriteString("Settings", "Solver", *path);
        m_strSolverPath = *path;
    }
}

void CTOLVDoc::StartSolverWorker(int runKind, const std::string& program, const std::vector<std::string>& args,
                                 const std::string& logPath) {
    std::function<void(std::function<void()>)> post;
    if (m_pViews)
        post = m_pViews->UIThreadPoster();
    if (m_pViews)
        m_pViews->RefreshCommandState();

    // The worker holds copies and the shared busy cell, never the document: the UI-thread
    // calls it posts find the document again and do nothing when it is gone.
    auto busy = m_bBusy.Share();
    std::thread([post, busy, runKind, command = solverRun::CSolverCommand{program, args}, logPath] {
        if (post)
            post([] {
                if (CTOLVDoc* doc = TheDoc(); doc && doc->Views())
                    doc->Views()->SolverStarted();
            });
        auto onOutput = [post](const std::string& text) {
            if (post)
                post([text] {
                    if (CTOLVDoc* doc = TheDoc(); doc && doc->Views())
                        doc->Views()->SolverOutput(text);
                });
        };
        const solverRun::CSolverResult result = solverRun::RunSolverProcess(command, logPath, onOutput);
        // Cleared before the UI hears of the end, so its refresh sees the commands free.
        busy->store(0);
        if (post)
            post([result, runKind] {
                if (CTOLVDoc* doc = TheDoc())
                    doc->OnSolverFinished(result, runKind);
            });
    }).detach();
}

void CTOLVDoc::OnSolverFinished(const solverRun::CSolverResult& result, int runKind) {
    const std::string text = solverRun::RunEndText(result, kSolverName);
    if (!text.empty())
        platform::MessageBox(text, platform::MB_ICONERROR);
    // Only a run that started has results of its own; an earlier run's files are not news.
    if (result.started && runKind == 0)
        LoadRunResults();
    if (m_pViews) {
        m_pViews->SolverFinished(result.started);
        m_pViews->RefreshCommandState();
    }
}
