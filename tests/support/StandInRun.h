#pragma once
// GUI tests on real results: the example project copied to a scratch folder, the stand-in
// solver run on it (built next to the test programs), and its results loaded into a document.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QProcess>

#include <filesystem>
#include <string>

// The views of a document whose graph pages are tested: counts the switches to the graph view.
struct GraphViewCounter : IDocumentViews {
    int graphViewShown = 0;
    void ShowGraphView() override { ++graphViewShown; }
};

inline std::string StandInSolver() {
    return (QCoreApplication::applicationDirPath() + "/fakesolver/tolv_fakesolver").toStdString();
}

inline std::filesystem::path ExampleProject() {
    return std::filesystem::path(TOLV_FIXTURES).parent_path().parent_path() / "examples" / "coil_in_air";
}

// The example project copied into `folder` (made where missing) as `fileName` with its mesh; the
// path of the copied input file.
inline std::filesystem::path CopyExampleProject(const std::filesystem::path& folder,
                                                const std::string& fileName = "coil_in_air.vdr") {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    fs::copy_file(ExampleProject() / "pre_geom", folder / "pre_geom");
    fs::copy_file(ExampleProject() / "coil_in_air.vdr", folder / fileName);
    return folder / fileName;
}

// Runs the stand-in with `steps` steps on the input file `input` in its folder; true when it
// ended with exit code 0.
inline bool RunStandInOn(const std::filesystem::path& input, int steps = 8) {
    QProcess solver;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TOLV_FAKESOLVER_STEPS", QString::number(steps));
    solver.setProcessEnvironment(env);
    solver.start(QString::fromStdString(StandInSolver()),
                 {"-m", "-f", QString::fromStdString(input.string()), "-d",
                  QString::fromStdString(input.parent_path().string()), "-b"});
    return solver.waitForFinished(60000) && solver.exitStatus() == QProcess::NormalExit && solver.exitCode() == 0;
}

// Runs the stand-in with `steps` steps on a copy of the example in `dir` and loads the results
// into `doc`; the path of the copied input file, empty on failure.
inline std::filesystem::path RunStandIn(const ScratchDir& dir, CTOLVDoc& doc, int steps = 8) {
    namespace fs = std::filesystem;
    const fs::path input = CopyExampleProject(dir.path());
    if (!RunStandInOn(input, steps))
        return {};
    if (!doc.OpenDocumentFile(input.string()))
        return {};
    doc.LoadRunResults();
    return input;
}

// A whole test program's results: a stand-in run in a scratch folder loaded into a document whose
// views count the switches to the graph view, over a recording platform.
struct StandInResults {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    GraphViewCounter views;
    CTOLVDoc doc;

    // Runs the stand-in with `steps` steps; false where the run or its load failed.
    bool Run(int steps) {
        if (RunStandIn(dir, doc, steps).empty())
            return false;
        doc.SetViews(&views);
        return true;
    }
    ~StandInResults() { doc.SetViews(nullptr); }
};
