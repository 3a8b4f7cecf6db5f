#include "app/TOLVDoc.h"

#include "app/CommandIds.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <locale>
#include <sstream>

namespace {
CTOLVDoc* g_pDoc = nullptr;
} // namespace

CTOLVDoc* TheDoc() { return g_pDoc; }

CTOLVDoc::CTOLVDoc() {
    m_bInitTree = 1;
    g_pDoc = this;
    m_bBusy.Clear();
    // The owned mesh and result containers are created here.
    m_pMesh = std::make_unique<mesh::CMeshData>();
    m_pPostData = std::make_unique<postProcessor::CPostData>();
    m_pPostOutputData = std::make_unique<postProcessor::CPostOutputData>();
    m_pPostMotionData = std::make_unique<postProcessor::CPostMotionData>();
    m_pConvergence = std::make_unique<postProcessor::CConvergenceData>();

    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    RegisterSolverCommands();
    RegisterAnimationCommands();
    RegisterImportCommands();
    RegisterFileCommands();
    RegisterModelCommands();
}

CTOLVDoc::~CTOLVDoc() {
    if (g_pDoc == this)
        g_pDoc = nullptr;
    if (!m_strPathName.empty())
        platform::SetProjectFolder(std::string());
}

void CTOLVDoc::SetPathName(const std::string& path) {
    m_strPathName = path;
    m_strTitle = path.empty() ? std::string("Untitled")
                              : std::filesystem::path(path).filename().string();
    // The file dialogs of the project's files start in its folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    platform::SetProjectFolder(path.empty() ? std::string() : folder.empty() ? std::string(".") : folder);
    if (m_pViews)
        m_pViews->TitleChanged();
}

bool CTOLVDoc::OpenDocumentFile(const std::string& path) {
    CBusyGuard busy(m_bBusy);
    if (!busy.Acquired() || !SaveModifiedBeforeReset())
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::string text = kCannotOpenProjectText;
        text.replace(text.find("%s"), 2, path);
        platform::MessageBox(text, platform::MB_ICONERROR);
        return false;
    }
    return OnOpenDocument(path);
}

bool CTOLVDoc::CanReadInputFile(const std::string& path) {
    // The scratch document makes itself the current one while it lives.
    CTOLVDoc* const current = g_pDoc;
    bool readable = false;
    {
        CTOLVDoc scratch;
        scratch.ResetModelObjects();
        readable = scratch.ReadInputFile(path, false);
    }
    g_pDoc = current;
    return readable;
}

void CTOLVDoc::ResetModelObjects() {
    // The pages edit the model's items in place; none may outlive them.
    if (m_pViews)
        m_pViews->ClosePanelPages();

    // Mesh, post data and view options first.
    m_pMesh->ResetMesh();
    m_meshSources.clear();
    m_meshProblem.clear();
    // The post data's view of the mesh goes with the mesh's tables. The output, motion and
    // convergence data stay: the commands that fill them clear them first.
    m_pPostData->Clear();
    m_pPostData->ResetMesh();
    m_viewOptions.Reset();

    // Then back to the defaults, in this order: simulation, calculation options, ICCG,
    // nonlinear, steps and initial conditions, output request, geometry, boundary, steady
    // current, materials (then the potential ids), field sources, coordinate systems (only
    // the global one left), time evolutions, dynamic motion, circuit, network, motions.
    m_simulation.Reset();
    m_calcOptions.Reset();
    m_iccg.Reset();
    m_nonlinear.Reset();
    m_stepAndInit.Reset();
    m_postOutput.SetDefaults();
    m_geometry.Reset();
    m_boundary.Reset();
    m_steadyCurrent.Reset();
    m_materials.Reset();
    m_potentialIds.clear();
    m_fieldSources.RemoveAll();
    m_coords.assign(1, CCoord());
    m_coords[0].m_name = kGlobalCoordName;
    while (!m_timeEvolutions.empty())
        m_timeEvolutions.pop_back();
    m_dynamicTimeEvolution.Reset();
    m_circuit.Reset();
    m_network.Reset();
    m_motions.Reset();
}

bool CTOLVDoc::OnNewDocument() {
    SetPathName(std::string());
    g_pDoc = this;

    if (m_pViews && m_pViews->HasCommandTree()) {
        m_pViews->ClearTree();
        m_pViews->ShowFirstPanel(false, false);
        m_pViews->ShowSecondPanel(false);
        if (m_bInitTree)
            m_pViews->CreateTreeImages();
    }

    // The geometry model is emptied here: surfaces, then lines, then points. Their next ids
    // go on counting.
    m_surfaces.RemoveAll();
    m_lines.RemoveAll();
    m_points.RemoveAll();

    ResetModelObjects();

    m_strSolverPath = platform::Profile().GetString("Settings", "Solver", "");

    ForgetGraph();
    if (m_pViews && m_pViews->Has3DView()) {
        m_pViews->RefreshCommandState();
        m_pViews->ResetView();
        m_pViews->ShowAnimationBar(false);
    }
    m_colourMap = 1;
    return true;
}

void CTOLVDoc::ForgetGraph() {
    m_graphPicture.clear();
    m_bGraphBoundsValid = 0;
    if (m_pViews) {
        m_pViews->GraphChanged();
        m_pViews->Show3DView();
    }
}

void CTOLVDoc::ResetForOpen() {
    g_pDoc = this;
    ResetModelObjects();
    m_strSolverPath = platform::Profile().GetString("Settings", "Solver", "");
    if (m_pViews && m_pViews->Has3DView()) {
        m_pViews->ResetView();
        m_pViews->RefreshCommandState();
    }
}

void CTOLVDoc::RebuildCommandTree() {
    if (!m_pViews || !m_pViews->HasCommandTree())
        return;
    m_pViews->RebuildCommandTree(m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION,
                                 m_nonlinear.m_nonLinear != 0 &&
                                     m_simulation.m_analysisType != analysis::ANALYSIS_ELECTROSTATIC,
                                 m_simulation.m_motionType > 0,
                                 m_simulation.m_externalConnection == analysis::EXTERNAL_CIRCUIT,
                                 m_simulation.m_externalConnection == analysis::EXTERNAL_NETWORK,
                                 m_simulation.m_dynamicMotion != 0);
}

bool CTOLVDoc::HasTimeEvolution() const { return !m_timeEvolutions.empty(); }

int CTOLVDoc::NextTimeEvolutionId() const {
    if (m_timeEvolutions.empty())
        return 1;
    auto taken = [this](int id) {
        for (const auto& te : m_timeEvolutions)
            if (te->m_timeId == id)
                return true;
        return false;
    };
    const int last = m_timeEvolutions.back()->m_timeId;
    if (last < INT_MAX && !taken(last + 1))
        return last + 1;
    if (!taken(1000))
        return 1000;
    int largest = 0;
    for (const auto& te : m_timeEvolutions)
        largest = std::max(largest, te->m_timeId);
    if (largest < INT_MAX)
        return largest + 1;
    // The largest id there is is taken: the smallest free one.
    int id = 1;
    while (taken(id))
        ++id;
    return id;
}

bool CTOLVDoc::HasMaterial() const { return !m_materials.m_materials.empty(); }

void CTOLVDoc::CreateDefaultMaterials() {
    m_materials.CreateDefaultMaterials(*m_pMesh, m_geometry.m_geometryKind, m_geometry.m_inputMeshFile);
}

void CTOLVDoc::MakeMaterialsFromMesh(bool sayMade) {
    if (HasMaterial() || m_pMesh->HasNoElements())
        return;
    CreateDefaultMaterials();
    const int kind = m_geometry.m_geometryKind;
    if (kind < GEOMETRY_3D || kind > 3)
        return; // an expansion takes its materials from its layers
    const std::string dimension = kind == GEOMETRY_3D ? "volume (3D)" : "surface (2D)";
    if (!HasMaterial()) {
        platform::MessageBox("The mesh has no " + dimension +
                                 " domains for the model's kind, so the model has no material and cannot be saved "
                                 "yet. Choose the model's kind on the Geometry page, or add materials for the mesh's "
                                 "domains on the Materials page.",
                             platform::MB_ICONWARNING);
        return;
    }
    if (!sayMade)
        return;
    std::string ids;
    for (const auto& m : m_materials.m_materials)
        ids += (ids.empty() ? "" : ", ") + std::to_string(m->m_id);
    platform::MessageBox("The model had no materials: the mesh's " + dimension + " domains " + ids +
                             " were made its materials.",
                         platform::MB_ICONINFORMATION);
}

bool CTOLVDoc::CanCloseFrame() {
    if (m_pViews && !m_pViews->ResolvePendingEdits())
        return false;
    if (m_bBusy.IsSet()) {
        // A solver run is under way: its worker only holds the shared busy cell, so closing
        // is safe once the user agrees.
        return platform::MessageBox(kCloseWhileRunningText,
                                    platform::MB_YESNO | platform::MB_ICONQUESTION) ==
               platform::IDYES;
    }
    if (!HasTimeEvolution() || !HasMaterial())
        return true;
    switch (platform::MessageBox(kSavePromptText, platform::MB_YESNOCANCEL)) {
    case platform::IDCANCEL:
        return false;
    case platform::IDYES:
        // An unnamed model (a mesh imported into an empty window) is saved through Save As.
        return m_strPathName.empty() ? SaveAsWithDialog() : OnSaveDocument(m_strPathName);
    default:
        return true;
    }
}

void CTOLVDoc::OnAppExit() {
    if (m_pViews && !m_pViews->ResolvePendingEdits())
        return;
    if (m_bBusy.IsSet()) {
        if (platform::MessageBox(kCloseWhileRunningText,
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return;
    } else {
        int answer = platform::MessageBox(kSavePromptText, platform::MB_YESNOCANCEL);
        if (answer == platform::IDCANCEL)
            return;
        // An unnamed model is saved through Save As, never under an empty name.
        if (answer == platform::IDYES && !(m_strPathName.empty() ? SaveAsWithDialog() : OnSaveDocument(m_strPathName)))
            return;
    }
    if (m_pViews)
        m_pViews->CloseMainWindow();
}

int CTOLVDoc::SetGraph(const std::vector<std::uint8_t>& picture, const std::string* boundsText) {
    if (picture.empty()) {
        m_graphPicture.clear();
        if (m_pViews)
            m_pViews->GraphChanged();
        return 0;
    }
    m_graphPicture = picture;
    if (boundsText) {
        std::istringstream in(*boundsText);
        in.imbue(std::locale::classic());
        double v[4];
        if (in >> v[0] >> v[1] >> v[2] >> v[3]) {
            m_graphBounds[2] = v[0];
            m_graphBounds[1] = v[1];
            m_graphBounds[3] = v[2];
            m_graphBounds[0] = v[3];
            m_bGraphBoundsValid = 1;
        }
    }
    if (m_pViews)
        m_pViews->GraphChanged();
    return 1;
}

int CTOLVDoc::PasteGraphFromClipboard() {
    platform::IClipboard* clipboard = platform::Clipboard();
    std::optional<std::vector<std::uint8_t>> picture;
    if (clipboard)
        picture = clipboard->GetData(kGraphPictureMime);
    if (!picture)
        return SetGraph({}, nullptr);
    // The clipboard is left as it is: the user may still paste the graph elsewhere.
    std::optional<std::string> text = clipboard->GetText();
    return SetGraph(*picture, text ? &*text : nullptr);
}

fieldSource::CSourceContext CTOLVDoc::SourceContext() {
    fieldSource::CSourceContext context;
    context.analysisType = m_simulation.m_analysisType;
    context.externalConnection = &m_simulation.m_externalConnection;
    context.coords = &m_coords;
    context.hasPotentialIds = !PotentialIds().empty();
    context.circuit = &m_circuit;
    context.network = &m_network;
    return context;
}

std::vector<int> CTOLVDoc::PotentialIds() const {
    std::vector<int> ids;
    for (int i = 0; i < m_materials.GetVolumeMaterialCount(); ++i) {
        // A material that is no longer a reduced-potential region keeps its number for the page
        // but is written without it.
        const CMaterialPropertyVolume* material = m_materials.GetVolumeMaterial(i);
        const int id = material->m_potentialNo;
        if (material->m_reducedPotential && id > 1 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}
