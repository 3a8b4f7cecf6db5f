// The run of the outside 2D triangle mesher on the geometry model.
#include "app/TOLVDoc.h"

#include "app/SolverProcess.h"
#include "mesh/NUBRAMeshReader.h"
#include "modeller/MesherData.h"
#include "platform/Platform.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Deleter for the unique_ptr that holds a C stream. unique_ptr skips it for a null pointer, so
// fclose never gets one after a failed fopen.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// Returns 1 only when LoadMesherResult has put the new mesh in place, and 0 on every failure. The
// model is checked before the data file is written, so a rejected model leaves that file as it
// was.
int CTOLVDoc::RunInternalMesher() {
    const std::string problem = internalMesher::CheckModel(m_points, m_lines, m_surfaces);
    if (!problem.empty()) {
        platform::MessageBox(problem, platform::MB_ICONERROR);
        return 0;
    }
    if (!internalMesher::WriteMesherDataFile(internalMesher::kDataFile, m_points, m_lines, m_surfaces)) {
        platform::MessageBox(std::string("Couldn't write the mesher data file '") + internalMesher::kDataFile + "'",
                             platform::MB_ICONERROR);
        return 0;
    }
    std::error_code ec;
    // A relative program path is resolved against the current directory, and the messages below
    // show the full path that was tried.
    const fs::path program = fs::absolute(internalMesher::kMesherProgram, ec);
    if (!fs::is_regular_file(program, ec)) {
        platform::MessageBox("Mesher not found\n" + program.string(), platform::MB_ICONERROR);
        return 0;
    }
    // The mesher runs on a worker; this thread keeps the window painted until it ends.
    std::atomic<bool> done{false};
    solverRun::CSolverResult result;
    // The worker writes to locals captured by reference, so this function must not return before
    // the join. It sets done last, after result is complete.
    std::thread worker([&] {
        result = solverRun::RunSolverProcess({program.string(), {}}, std::string(), nullptr);
        done = true;
    });
    while (!done) {
        platform::PumpPendingMessages();
        // The pause keeps the loop from spinning, at the cost of up to about 20 ms before a
        // message or the mesher's end is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    if (!result.started) {
        platform::MessageBox("Mesher not found\n" + program.string(), platform::MB_ICONERROR);
        return 0;
    }
    return LoadMesherResult(internalMesher::kMeshFile) ? 1 : 0;
}

// Loads the named mesh into m_pMesh and ends in ShowLoadedMesh, as the mesh import does.
bool CTOLVDoc::LoadMesherResult(const std::string& name) {
    if (m_pViews)
        m_pViews->Redraw3DView();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "r"));
    if (!file) {
        platform::MessageBox("Couldn't open input file", platform::MB_ICONWARNING);
        return false;
    }
    platform::PumpPendingMessages();
    // The reader replaces the mesh only when the whole file was read; otherwise it has said why.
    parsers::CNUBRAMeshReader reader;
    if (!reader.LoadMesh(*m_pMesh, file.get(), this, 1))
        return false;
    file.reset();
    if (m_geometry.m_geometryKind == 4) {
        m_pMesh->ExtractFreeEdges();
        if (m_pViews)
            m_pViews->RefreshCommandState();
    }
    ShowLoadedMesh();
    return true;
}

void CTOLVDoc::OnBlockMeshDialog() {
    if (m_geometry.m_inputMeshFile != MESH_BLOCK) {
        platform::MessageBox("Valid only when 'Internaly generated' mesh option selected", platform::MB_ICONERROR);
        return;
    }
    if (m_pViews)
        m_pViews->RunBlockMeshDialog();
}
