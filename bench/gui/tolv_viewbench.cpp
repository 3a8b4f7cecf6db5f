// Frame time of the 3D view on a generated mesh of 1,500,000 tetrahedra (its free surface)
// with a contour result, rotating, against the floor of this renderer: the same triangles
// drawn from one plain vertex array with no state changes (ratio); the first frame of that
// mesh with element outlines shown, the drawing built from nothing, against the same floor
// (outline_ratio), with the outline segments it drew of all (outline_lines_drawn of lines); and the main window opening a project whose mesh is such a block written
// as a NASTRAN file, from File > Open to the first frame of the 3D view that shows the mesh,
// against the bare load of that file with free surfaces (open_ratio). Prints one line of
// key=value pairs.

#include "analysis/TimeEvolution.h"
#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/TOLVApp.h"
#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/Platform.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "view/ViewOptions.h"
#include "view/gui/TOLVView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// The tetrahedra of a block of nx x ny x nz cubes, six each, in order: fn(property, the four
// node positions), property 1 in the lower half of the cubes' layers and 2 above; the node
// position of grid point (i, j, k) is i + (nx + 1) (j + (ny + 1) k).
template <class Fn>
void ForEachTet(int nx, int ny, int nz, Fn&& fn) {
    auto node = [&](int i, int j, int k) { return i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const std::array<int, 8> c = {node(i, j, k),         node(i + 1, j, k),     node(i + 1, j + 1, k),
                                              node(i, j + 1, k),     node(i, j, k + 1),     node(i + 1, j, k + 1),
                                              node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                const int tets[6][4] = {{c[0], c[1], c[2], c[6]}, {c[0], c[2], c[3], c[6]}, {c[0], c[3], c[7], c[6]},
                                        {c[0], c[7], c[4], c[6]}, {c[0], c[4], c[5], c[6]}, {c[0], c[5], c[1], c[6]}};
                for (const auto& t : tets) fn(k < nz / 2 ? 1 : 2, t);
            }
}

// That block as a mesh, grid spacing 0.01.
mesh::CMeshData MakeTetBlock(int nx, int ny, int nz) {
    mesh::CMeshData m;
    const int nodes = (nx + 1) * (ny + 1) * (nz + 1);
    m.m_nodeCount = nodes;
    m.m_maxNodeId = nodes;
    m.m_pNodes.resize(static_cast<size_t>(nodes));
    m.m_pNodePosById.resize(static_cast<size_t>(nodes));
    m.m_pNodeIdByPos.resize(static_cast<size_t>(nodes));
    for (int p = 0; p < nodes; ++p) {
        m.m_pNodes[p].m_nodeId = p + 1;
        m.m_pNodes[p].m_x = static_cast<float>(p % (nx + 1)) * 0.01f;
        m.m_pNodes[p].m_y = static_cast<float>(p / (nx + 1) % (ny + 1)) * 0.01f;
        m.m_pNodes[p].m_z = static_cast<float>(p / ((nx + 1) * (ny + 1))) * 0.01f;
        m.m_pNodePosById[p] = p;
        m.m_pNodeIdByPos[p] = p + 1;
    }
    const int elements = nx * ny * nz * 6;
    m.m_maxElementId = elements;
    m.m_pElemSeqById.resize(static_cast<size_t>(elements));
    m.m_pElemPosById.assign(static_cast<size_t>(elements), -1);
    m.m_pElemKindById.assign(static_cast<size_t>(elements), mesh::MEK_NONE);
    m.m_pVolumes.reserve(static_cast<size_t>(elements));
    const int index[3] = {0, m.FindOrAddProperty(1, 3), m.FindOrAddProperty(2, 3)};
    int id = 0;
    ForEachTet(nx, ny, nz, [&](int property, const int (&t)[4]) {
        mesh::CMeshElement e;
        e.m_type = mesh::ME_TETRA4;
        e.m_elementId = ++id;
        e.m_propertyId = property;
        e.m_propertyIndex = index[property];
        e.AllocateNodeList();
        for (int n = 0; n < 4; ++n) e.m_pNodeList[n] = t[n];
        m.m_pElemSeqById[id - 1] = id - 1;
        m.m_pElemPosById[id - 1] = static_cast<int>(m.m_pVolumes.size());
        m.m_pVolumes.push_back(std::move(e));
    });
    m.m_volumeCount = elements;
    return m;
}

// The view with its frame made callable: one paint, finished, in the view's own context.
class CBenchView : public CTOLVView {
public:
    using CTOLVView::CTOLVView;

    // One rotate step and one frame of the view.
    double Frame() {
        QElapsedTimer t;
        t.start();
        OnRotateY();
        paintGL();
        glFinish();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }

    // The same triangles from one plain vertex array: clear, draw, finish.
    double Floor() {
        const std::span<const float> positions = MeshDraw().TrianglePositions();
        const GLsizei vertices = static_cast<GLsizei>(positions.size() / 3);
        QElapsedTimer t;
        t.start();
        Rotate(1);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(ProjectionMatrix(m_aspect, false).Data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(ModelMatrix().Data());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }

    // The same triangles and, with `lines`, the outline segments, each from a plain vertex
    // array: what this renderer needs at least to draw them.
    double Floor(bool lines) {
        double ms = Floor();
        if (!lines)
            return ms;
        QElapsedTimer t;
        t.start();
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_linePositions.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_linePositions.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
        return ms + static_cast<double>(t.nsecsElapsed()) / 1e6;
    }

    std::vector<float> m_linePositions; // 2 vertices per outline segment

    // The outline segments the last frame drew.
    int LinesDrawn(const CMeshDrawInput& in) {
        return MeshDraw().LinesSeen(in, ProjectionMatrix(m_aspect, false) * ModelMatrix(), true).SegmentCount();
    }

    // The floor in the state a frame leaves.
    double FloorAfterFrame(bool lines = false) {
        const qreal dpr = devicePixelRatioF();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, static_cast<GLint>(width() * dpr), static_cast<GLint>(height() * dpr));
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor3f(0.5f, 0.5f, 0.9f);
        const double ms = Floor(lines);
        glPopAttrib();
        return ms;
    }

    // Frames and floors taken in turns, so that a change of the machine's load meets both;
    // the medians of each. With `fresh`, every frame is the first of a new mesh: the drawing
    // starts from nothing and builds all its arrays (the outlines too, when shown).
    // `lineFloorMs`, when given, receives the floor of the triangles and the outlines.
    void Measure(int count, bool fresh, double& frameMs, double& floorMs, double* lineFloorMs = nullptr) {
        makeCurrent();
        Frame(); // builds the arrays once
        std::vector<double> frames, floors, lineFloors;
        for (int i = 0; i < count; ++i) {
            if (fresh) MeshDraw() = CMeshDraw();
            frames.push_back(Frame());
            floors.push_back(FloorAfterFrame());
            if (lineFloorMs)
                lineFloors.push_back(FloorAfterFrame(true));
        }
        doneCurrent();
        frameMs = Median(frames);
        floorMs = Median(floors);
        if (lineFloorMs)
            *lineFloorMs = Median(lineFloors);
    }

    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// ---- opening a project --------------------------------------------------------------------

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The block of MakeTetBlock as NASTRAN bulk data in small fields, as a mesher writes it.
bool WriteNastranBlock(const std::filesystem::path& path, int nx, int ny, int nz) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "$ generated tetrahedral block\nBEGIN BULK\n");
    const int nodes = (nx + 1) * (ny + 1) * (nz + 1);
    for (int p = 0; p < nodes; ++p)
        std::fprintf(f, "GRID    %-8d0       %8.6f%8.6f%8.6f\n", p + 1, p % (nx + 1) * 0.01,
                     p / (nx + 1) % (ny + 1) * 0.01, p / ((nx + 1) * (ny + 1)) * 0.01);
    int id = 0;
    ForEachTet(nx, ny, nz, [&](int property, const int (&t)[4]) {
        std::fprintf(f, "CTETRA  %-8d%-8d%-8d%-8d%-8d%-8d\n", ++id, property, t[0] + 1, t[1] + 1, t[2] + 1, t[3] + 1);
    });
    std::fprintf(f, "ENDDATA\n");
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

// Messages to stderr; a question is answered No (nothing is saved over).
class CStderrMessages : public platform::IMessages {
public:
    int Show(const std::string& text, unsigned type, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        const unsigned buttons = type & platform::MB_TYPEMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDNO : platform::IDOK;
    }
};

// The open dialog chooses the project.
class CChosenFile : public platform::IFileDialogs {
public:
    std::string path;
    std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return path; }
    std::optional<std::string> SaveFile(const platform::FileDialogRequest&) override { return path; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

// A load with no window: what tolv_meshbench measures.
class CSilentProgress : public platform::IProgress {
public:
    void Begin(const std::string&) override {}
    void SetPos(int, const std::string&) override {}
    void End() override {}
    void PumpPendingMessages() override {}
};

double BareLoad(const std::string& meshPath) {
    const platform::Services window = platform::Current();
    CSilentProgress silent;
    platform::Services s = window;
    s.progress = &silent;
    platform::Install(s);
    auto m = std::make_unique<mesh::CMeshData>();
    const auto start = std::chrono::steady_clock::now();
    const int ok = parsers::LoadMeshFile(*m, MESH_FORMAT_NASTRAN, meshPath, nullptr, true);
    const double seconds = Seconds(start);
    platform::Install(window);
    return ok ? seconds : -1;
}

// File > Open of the project until the 3D view has drawn a frame with its mesh.
double OpenProject(CTOLVApp& app) {
    CMainFrame* frame = app.MainFrame();
    auto* view = static_cast<CTOLVView*>(frame->TOLVView());
    const int before = view->MeshFrames();
    const auto start = std::chrono::steady_clock::now();
    if (!frame->ExecuteCommand(ID_FILE_OPEN))
        return -1;
    while (view->MeshFrames() == before) {
        if (Seconds(start) > 600)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = Seconds(start);
    return app.Doc()->m_pMesh->m_volumeCount > 0 || app.Doc()->m_pMesh->m_freeSurfaceCount > 0 ? seconds : -1;
}

// Writes the project and its mesh into a fresh folder, then opens it in turns with the bare
// load; the best of each. False when something failed.
bool MeasureOpen(int rounds, double& openSeconds, double& loadSeconds) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tolv_viewbench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Remove {
        fs::path p;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } remove{folder};
    const fs::path meshPath = folder / ("pre_geom" + MeshFileExtension(MESH_FORMAT_NASTRAN));
    const fs::path project = folder / "block.vdr";
    if (!WriteNastranBlock(meshPath, 50, 50, 100))
        return false;

    CStderrMessages messages;
    platform::MemoryProfile profile;
    CChosenFile dialogs;
    dialogs.path = project.string();
    platform::Services services;
    services.messages = &messages;
    services.profile = &profile;
    services.fileDialogs = &dialogs;
    const platform::Services previous = platform::Install(services);
    bool ok = true;
    {
        CTOLVApp app(false);
        if (!app.InitInstance({}))
            return false;
        // The project: names a NASTRAN mesh; one time evolution.
        CTOLVDoc& doc = *app.Doc();
        doc.m_geometry.m_inputMeshFile = MESH_FORMAT_NASTRAN;
        auto te = std::make_unique<CTimeEvolution>();
        te->m_timeId = 1;
        doc.m_timeEvolutions.push_back(std::move(te));
        ok = doc.OnSaveDocument(project.string());
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        openSeconds = loadSeconds = 1e30;
        for (int r = 0; ok && r < rounds; ++r) {
            const double load = BareLoad(meshPath.string());
            const double open = OpenProject(app);
            ok = load > 0 && open > 0;
            loadSeconds = std::min(loadSeconds, load);
            openSeconds = std::min(openSeconds, open);
        }
    }
    platform::Install(previous);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // 50 x 50 x 100 cubes of six tetrahedra: 1,500,000 elements.
    mesh::CMeshData m = MakeTetBlock(50, 50, 100);
    if (m.ExtractFreeSurfaces() != 1) {
        std::fprintf(stderr, "free surface extraction failed\n");
        return 1;
    }
    m.PrepareNormals();
    m.ComputeBoundingBox();

    // Results on it: one node value per node (the height), shown as a contour.
    postProcessor::CPostData post;
    post.AddStep({"Step 1", 1, 0.0});
    postProcessor::CPostComponentData height;
    height.m_location = 0;
    height.m_code = 1;
    height.m_stepNumber = 1;
    height.m_name = "Height";
    height.m_valueCount = m.m_nodeCount;
    height.m_values.resize(static_cast<size_t>(m.m_nodeCount) + 1, 0.f);
    for (int p = 0; p < m.m_nodeCount; ++p) height.m_values[p] = m.m_pNodes[p].m_z;
    height.m_min = static_cast<float>(m.m_minZ);
    height.m_max = static_cast<float>(m.m_maxZ);
    post.m_components.push_back(std::move(height));
    post.m_componentCount = 1;
    post.m_contourComponent = 0;
    post.m_userRange = 0;
    post.m_visibleMaterialRange = 0;

    // The options a result load leaves on a mesh of more than 1,000,000 elements: faces with
    // the contour, legend, title and axes; no nodes and no element outlines.
    CViewOptions options;
    options.Reset();
    options.m_showNodes = 0;
    options.m_showCoils = 0;
    options.m_resultStyle = ResultStyleContour;
    options.m_showEdges = 0;
    int colourMap = 1;
    CBenchView view(nullptr);
    view.SetScene({&m, &post, &options, &colourMap});
    view.resize(1024, 768);
    view.show();
    QApplication::processEvents();
    for (int i = 0; i < 50 && !view.isValid(); ++i) QApplication::processEvents();
    if (view.GLFailed() || !view.isValid()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    view.FitView();

    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int openRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    double frame = 0, floor = 0;
    view.Measure(frames, false, frame, floor);
    // Element outlines shown over the faces of a mesh drawn for the first time.
    options.m_showEdges = 1;
    double outlineFrame = 0, outlineFloor = 0;
    double lineFloor = 0;
    // The outline segments from a plain vertex array.
    CMeshDraw lineDraw;
    lineDraw.Prepare({&m, nullptr, &options, colourMap, 1.0});
    for (const CMeshDraw::LineGroup& g : lineDraw.LineGroups())
        for (std::uint32_t p : g.index)
            view.m_linePositions.insert(view.m_linePositions.end(),
                                        {m.m_pNodes[p].m_x, m.m_pNodes[p].m_y, m.m_pNodes[p].m_z});
    const int lines = lineDraw.LineCount();
    view.Measure(std::max(3, frames / 3), true, outlineFrame, outlineFloor, &lineFloor);
    const int triangles = view.MeshDraw().VisibleTriangleCount();
    const int linesDrawn = view.LinesDrawn({&m, &post, &options, colourMap, 1.0});
    view.hide();

    double openSeconds = 0, loadSeconds = 0;
    if (!MeasureOpen(openRounds, openSeconds, loadSeconds)) {
        std::fprintf(stderr, "opening the project failed\n");
        return 1;
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("triangles=%d frame_ms=%.2f floor_ms=%.2f ratio=%.2f lines=%d outline_lines_drawn=%d outline_frame_ms=%.2f "
                "outline_floor_ms=%.2f outline_ratio=%.2f line_floor_ms=%.2f outline_line_floor_ratio=%.2f open_s=%.3f "
                "load_s=%.3f open_ratio=%.2f\n",
                triangles, frame, floor, ratio(frame, floor), lines, linesDrawn, outlineFrame, outlineFloor,
                ratio(outlineFrame, outlineFloor), lineFloor, ratio(outlineFrame, lineFloor), openSeconds, loadSeconds,
                ratio(openSeconds, loadSeconds));
    return 0;
}
