// Loading what a solver run left in the project folder: the 'output' file, the result mesh
// "post_geom" and the post data files of the output request.

#include "app/SolverProcess.h"
#include "app/TOLVDoc.h"
#include "mesh/FEMAPMeshReader.h"
#include "mesh/IDEASMeshReader.h"
#include "mesh/NUBRAMeshReader.h"
#include "mesh/VINTAMeshReader.h"
#include "platform/Platform.h"
#include "results/FEMAPPostReader.h"
#include "results/IDEASPostReader.h"
#include "results/NUBRAPostReader.h"
#include "results/OutputReader.h"
#include "results/PostMeshView.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
// unique_ptr calls its deleter only for a pointer that is not null, so a failed fopen needs no
// case here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Post format indexes of the output request.
enum PostFormatIndex { POST_IDEAS = 1, POST_NUBRA = 2, POST_FEMAP = 4, POST_VINTA = 5, POST_NUBRA_CSV = 7 };

// With an empty folder the name stays bare, and fopen takes it relative to the working directory.
std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (fs::path(folder) / name).string();
}

// Sets the mesh's ready flag back whatever path the load leaves by.
struct ReadyGuard {
    // The flag is 0 for as long as the guard lives. The destructor writes 1, not the value found
    // before, so guards on one mesh must not be nested: the inner one would make the mesh ready
    // too soon.
    explicit ReadyGuard(mesh::CMeshData& mesh) : m_mesh(mesh) { m_mesh.m_ready = 0; }
    ~ReadyGuard() { m_mesh.m_ready = 1; }
    mesh::CMeshData& m_mesh;
};
} // namespace

// With defaults set, the whole display goes to a contour plot over elements and edges; without it
// the user's choices stay, except for the edge limit below.
void CTOLVDoc::SetResultDisplay(bool defaults) {
    if (defaults) {
        m_viewOptions.m_showElements = 1;
        m_viewOptions.m_showEdges = 1;
        m_viewOptions.m_showNodes = 0;
        m_viewOptions.m_showExpansion = 0;
        m_viewOptions.m_showCoils = 0;
        m_viewOptions.m_resultStyle = ResultStyleContour;
        m_viewOptions.m_renderMode = RenderModeRender;
        m_viewOptions.m_shading = 0;
        m_viewOptions.m_perspective = 0;
    }
    // Tested after the defaults, which would otherwise switch the edges on again. A mesh of
    // 1000000 elements keeps its edges, one of 1000001 loses them.
    if (m_pPostData->Mesh().m_elementCount > 1000000)
        m_viewOptions.m_showEdges = 0;
}

// Runs in stages: 'output', 'motion', the result mesh, then the post files. Trouble with 'output'
// or the mesh ends the load there and keeps what earlier stages read; trouble with 'motion' or a
// single post file does not stop the rest.
void CTOLVDoc::LoadRunResults() {
    const std::string folder = solverRun::ProjectFolderOf(m_strPathName);
    // Emptied before the file is opened, so that a missing 'output' leaves no numbers of an
    // earlier run on show.
    m_pPostOutputData->Clear();
    m_pConvergence->Clear();

    {
        const std::string path = InFolder(folder, "output");
        FilePtr file(std::fopen(path.c_str(), "r"));
        if (!file) {
            platform::MessageBox("Couldn't open output file.", platform::MB_ICONWARNING);
            return;
        }
        parsers::COutputReader reader;
        if (!reader.ReadOutputFile(m_pPostOutputData.get(), m_pConvergence.get(), file.get(), path)) {
            m_viewOptions.Reset();
            return;
        }
    }
    if (m_pViews) {
        m_pViews->AddPostPlotItems();
        m_pViews->AddOutputPlotItems();
    }

    // The 'motion' file exists for runs with motion only; its absence says nothing.
    const std::string motionPath = InFolder(folder, "motion");
    if (FilePtr motion{std::fopen(motionPath.c_str(), "r")}) {
        m_pPostMotionData->Clear();
        parsers::CMotionReader reader;
        if (reader.ReadMotionFile(m_pPostMotionData.get(), motion.get(), motionPath) && m_pViews)
            m_pViews->AddMotionPlotItems();
    }

    // Without a result mesh there is nothing to attach post values to, so the post files are not
    // looked for either.
    if (!m_postOutput.m_meshFile)
        return;
    const int format = m_postOutput.m_postFileFormat;
    {
        FilePtr file(std::fopen(InFolder(folder, "post_geom").c_str(), "r"));
        if (!file) {
            platform::MessageBox("Couldn't open mesh file", platform::MB_ICONWARNING);
            return;
        }
        // This puts the result mesh in place of the project's mesh in m_pMesh; the post mesh below
        // is made from it, so a failure here has to end the load.
        if (!ReadResultMesh(format, file.get()))
            return;
    }

    const postProcessor::CPostOutput& r = m_postOutput;
    const bool anyResult = r.m_magneticFile || r.m_currentFile || r.m_forceJBFile || r.m_forceNodalFile ||
                           r.m_displacementFile || r.m_heatFile || r.m_magnetizationFile || r.m_ironLossFile ||
                           r.m_coilForceFile;
    if (anyResult) {
        // Holds the mesh not ready until the end of this block, past the post files and the
        // display settings.
        ReadyGuard ready(*m_pMesh);
        m_pPostData->Clear();
        postProcessor::SetPostMeshFromMesh(*m_pPostData, *m_pMesh);
        // ReadPostFile has no reader for POST_VINTA, so with that format just the post mesh is set
        // up.
        if (format != POST_VINTA) {
            const int type = m_simulation.m_analysisType;
            // Pairs each request flag with the file name to read. Analysis types 4 and 5 take
            // "electric" where the others take "current".
            const std::pair<int, const char*> files[] = {
                {r.m_magneticFile, "magnetic"},
                {r.m_currentFile, (type == 4 || type == 5) ? "electric" : "current"},
                {r.m_forceJBFile, "force_J_B"},
                {r.m_forceNodalFile, "force"},
                {r.m_displacementFile, "disp"},
                {r.m_heatFile, "heat"},
                {r.m_magnetizationFile, "magnetization"},
                {r.m_ironLossFile, "iron_loss"},
            };
            // The result is not looked at: a file that fails does not keep the next ones from
            // being read.
            for (const auto& [flag, name] : files)
                if (flag)
                    ReadPostFile(name, folder);
        }
        SetResultDisplay(m_pPostData->ResetAnimationRange() == 1);
    }
    if (m_pViews)
        m_pViews->RefreshCommandState();
}

// Loads the result mesh into m_pMesh with the reader of the given format. False means that no mesh
// was taken over and the caller must stop.
bool CTOLVDoc::ReadResultMesh(int format, std::FILE* file) {
    // The formats that carry no unit of their own are written by the solver in metres.
    auto read = [&](auto& reader) {
        // The post data borrows the mesh's tables: let go of them before the mesh changes.
        m_pPostData->Clear();
        m_pPostData->ResetMesh();
        return reader.LoadMesh(*m_pMesh, file, this, 1);
    };
    int loaded = 0;
    switch (format) {
    // Both formats share one mesh reader and, in ReadPostFile, one post reader.
    case POST_NUBRA:
    case POST_NUBRA_CSV: {
        parsers::CNUBRAMeshReader reader;
        loaded = read(reader);
        break;
    }
    case POST_IDEAS: {
        parsers::CIDEASMeshReader reader;
        // This reader is given the project's own length unit, where the FEMAP and VINTA readers
        // are told to ignore units.
        reader.m_unit = m_geometry.m_unit;
        loaded = read(reader);
        break;
    }
    case POST_FEMAP: {
        parsers::CFEMAPMeshReader reader;
        reader.m_ignoreUnit = 1;
        loaded = read(reader);
        break;
    }
    case POST_VINTA: {
        parsers::CVINTAMeshReader reader;
        reader.m_ignoreUnit = 1;
        loaded = read(reader);
        break;
    }
    // An index without a case, such as 3, ends here before the lambda has run, so the post data
    // and the mesh are untouched.
    default:
        platform::MessageBox("Format not supported.", platform::MB_ICONWARNING);
        return false;
    }
    // A reader that fails has shown why and left the project's mesh as it was.
    if (!loaded)
        return false;
    m_pMesh->ShowAllProperties();
    return true;
}

// Reads one result file into m_pPostData, which must already hold the post mesh. False stands for
// a file that could not be opened or read.
bool CTOLVDoc::ReadPostFile(const std::string& name, const std::string& folder) {
    const std::string path = InFolder(folder, name);
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) {
        platform::MessageBox("Couldn't open post file '" + name + "'", platform::MB_ICONWARNING);
        return false;
    }
    // Starts as 1 so that a format without a reader below counts as read, not as failed.
    int read = 1;
    switch (m_postOutput.m_postFileFormat) {
    case POST_IDEAS: {
        parsers::CIDEASPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    case POST_NUBRA:
    case POST_NUBRA_CSV: {
        parsers::CNUBRAPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    case POST_FEMAP: {
        parsers::CFEMAPPostReader reader;
        read = reader.ReadPostData(m_pPostData.get(), file.get(), path);
        break;
    }
    default:
        break;
    }
    // The view options are reset here, in the middle of the caller's loop; SetResultDisplay comes
    // after the loop and has the last word on them.
    if (!read) {
        m_viewOptions.Reset();
        return false;
    }
    return true;
}
