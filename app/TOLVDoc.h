#pragma once
// app/: the document and its commands, the input-file frame, result loading and the solver
// run; app/gui/ the main frame, the command tree, the panel views and the page registry.
//
// The one document: owns every model object for as long as the program runs. File > New
// and File > Open set the members back to their defaults and fill them again; the
// document itself is never replaced. Qt-free: it reaches the frame, the command tree and
// the views through IDocumentViews.

#include "analysis/AnalysisCalculationOptions.h"
#include "analysis/AnalysisSimulation.h"
#include "analysis/AnalysisSteadyCurrent.h"
#include "analysis/AnalysisStepAndInit.h"
#include "analysis/MotionSet.h"
#include "analysis/TimeEvolution.h"
#include "analysis/TimeEvolutionDynamic.h"
#include "app/BusyFlag.h"
#include "app/CommandTarget.h"
#include "app/DocumentViews.h"
#include "app/NewProject.h"
#include "common/Coord.h"
#include "mesh/MeshData.h"
#include "meshsetup/ModelBoundary.h"
#include "meshsetup/ModelGeometry.h"
#include "modeller/GeometryModel.h"
#include "results/PostData.h"
#include "results/PostOutput.h"
#include "results/PostOutputData.h"
#include "sources/ExternalConnection.h"
#include "sources/FieldSource.h"
#include "sources/MaterialSet.h"
#include "sources/Network.h"
#include "view/ViewOptions.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct MeshFileRequest;
namespace solverRun {
struct CSolverResult;
}

// Private clipboard type of a graph picture (a serialised vector drawing).
inline constexpr const char* kGraphPictureMime = "application/x-tolv-graph-picture";

// Command handlers of the document are registered under their ids (CCommandTarget); the
// frame routes a command to the active view first, then here.
class CTOLVDoc : public CCommandTarget {
public:
    CTOLVDoc();
    virtual ~CTOLVDoc();
    CTOLVDoc(const CTOLVDoc&) = delete;
    CTOLVDoc& operator=(const CTOLVDoc&) = delete;

    // The frame, tree and views; null until the GUI (or a test) sets them.
    void SetViews(IDocumentViews* views) { m_pViews = views; }
    IDocumentViews* Views() const { return m_pViews; }

    // The project's input file and the window title taken from it.
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // The reset of File > New; also run at start-up and at the start of an open.
    bool OnNewDocument();
    // The model's reset alone, leaving the tree, the panels and the colour map. File > Open no
    // longer runs it before the read: the open resets once the file is known to read.
    void ResetForOpen();
    // Builds the command tree afresh with the optional items the analysis settings call for
    // (File > New and File > Open, once the model is set up).
    void RebuildCommandTree();

    // The input file (writer and reader frame): true on success. A file that cannot be read
    // leaves the model, its name and its mesh as they were (after the message saying why).
    bool OnOpenDocument(const std::string& path);
    // Reads the input file's sections into this document, reset before: true when every section
    // read; otherwise one box says where the file broke off or went wrong. `sayWarnings`: what the
    // readers said of a file they read is shown too.
    bool ReadInputFile(const std::string& path, bool sayWarnings);
    // Whether the input file reads whole, tried on a scratch document (this one untouched); the
    // box of ReadInputFile when it does not.
    bool CanReadInputFile(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // checkConnection false: a circuit or network not yet defined is left out without a word
    // (the first save of a new project, before the user could define it). `held`: what the
    // action said before the save, put in the same box as the save's own warning. With
    // `warned`, what the save would warn about is handed back there instead of shown. False
    // also when a mesh file could not be copied along: the folder then lacks the mesh the
    // project reads, and nothing that follows a save may take it for done.
    bool SaveDocument(const std::string& path, bool checkConnection, const std::string& held = {},
                      std::vector<std::string>* warned = nullptr);
    // Why the file a save would write could not be read back by our own reader ("" when it can):
    // the only reason a save is refused.
    std::string SaveRefusal();
    // Everything in the model the solver would not accept, one entry each: a save writes the
    // model all the same and lists them in one warning; Run Solver refuses to start until the
    // list is empty. checkConnection false leaves out a circuit or network not yet defined.
    std::vector<std::string> SolverProblems(bool checkConnection = true);
    // The list as shown in a message: one "- " line per problem, each after a line break.
    static std::string ProblemListText(const std::vector<std::string>& problems);
    // Writes the input file as it stands (no check of its content): into a temporary file of
    // the same folder, renamed over `path` only when every write and the close succeeded.
    // Shows "Couldn't write to specified file" and returns false otherwise.
    bool WriteInputFile(const std::string& path);

    // The sections of the input file in their fixed order (app/TOLVDocInputFile.cpp). Readers
    // show their message and return false at the first failure; the file stays open.
    bool WriteInputSections(std::FILE* file);
    bool ReadInputSections(std::FILE* file);
    // The section ReadInputSections is in (or stopped in), in words: "materials", "field sources".
    std::string m_readingSection;
    // The document's COORDINATE block: the count line, then the systems 1 to n-1.
    bool WriteCoordinateSection(std::FILE* file);
    bool ReadCoordinateSection(std::FILE* file);
    // The analysis model's part (app/TOLVDocAnalysis.cpp): the time-evolution count block and
    // its blocks, the MOTION section (nothing for motion type 0), the old-release AC frequency,
    // and why a save would write what cannot be read back (empty when fine).
    int WriteTimeEvolutionSection(std::FILE* file);
    int ReadTimeEvolutionSection(std::FILE* file);
    int WriteMotionSection(std::FILE* file);
    int ReadMotionSection(std::FILE* file);
    void ApplyOldReleaseFrequency();
    std::string CheckAnalysisBeforeSave() const;
    // What a save writes but reads back otherwise than the user set it (empty when nothing).
    std::string AnalysisSaveWarning() const;
    // Ids of the volume materials whose force drives the dynamic motion, in list order.
    std::vector<int> DynamicForceMaterialIds() const;
    MotionModelContext MakeMotionContext() const;
    // THETA_NETWORK of the ICCG line, held by the circuit network.
    double NetworkTheta() const;
    void SetNetworkTheta(double theta);
    // Reads the mesh files of the project folder (the folder of the path name) in order, the
    // first one from `firstFile` when given. On success the mesh read replaces the mesh held
    // and m_meshSources names its files. Otherwise one warning names the file, the format it
    // was read as and what went wrong, followed by `advice`; the mesh held stays; false.
    bool LoadMeshFiles(const MeshFileRequest& request, const std::string& firstFile = {},
                       const std::string& advice = {});
    // The read of LoadMeshFiles into `work` (the files read into `paths`), the model left as it
    // is: "" when every file was read, else why not, after the warning.
    std::string ReadMeshFiles(const MeshFileRequest& request, const std::string& firstFile,
                              const std::string& advice, mesh::CMeshData& work, std::vector<std::string>& paths);
    // Makes a mesh read the project's, its files the sources, and forgets an earlier problem.
    void TakeMesh(mesh::CMeshData&& work, std::vector<std::string> paths);
    // The mesh files the model's settings name (format, geometry kind, number of meshes).
    MeshFileRequest ProjectMeshRequest() const;
    // The files the mesh held was read from, first to last (after a project's mesh could not
    // be read: the files it names that exist, "" for a missing one). A save copies them into
    // the project's folder under the names the project reads.
    std::vector<std::string> m_meshSources;
    // Why the project's mesh is not read ("" once it is): the solver is not started without it.
    std::string m_meshProblem;
    // The file the first mesh comes from: a source above, else the project's own file name.
    std::string CurrentMeshFile() const;
    // Reads `file` as the first mesh of the project in `format` (then the project's further
    // meshes) and makes it the project's mesh: copied into the project's folder under the
    // name the project reads (asking before replacing a different file there), the format
    // stored, default materials for a model without any. False, the model as it was, after
    // the warning of the read or when the user keeps the file there.
    bool ReplaceProjectMesh(const std::string& file, int format);
    // Copies the mesh sources into `folder` under the names the project reads, where they are
    // not there already; what could not be copied is added to `problems`. False when a copy
    // failed (a source that is gone is only a problem).
    bool CarryMeshFiles(const std::filesystem::path& folder, std::vector<std::string>& problems);
    // The input file and, for a 3D-from-2D model with its expansion, the 2D_to_3D file:
    // both written to temporary files first, then both replaced, or neither (message).
    // What the solver would not take as written (layer materials gone from the mesh) is added
    // to `warnings`.
    bool WriteProjectFiles(const std::string& path, std::vector<std::string>& warnings);

    // A project file from the command line or dropped on the window: the road of File > Open
    // without its dialog. The question before a model is replaced comes first (Cancel keeps it);
    // a file that cannot be opened is said and leaves the project as it was. True when opened.
    bool OpenDocumentFile(const std::string& path);

    // Closing the main window: true when it may close. Asks "Save current file content ?"
    // when the model holds a time evolution and a material; while a solver run is under
    // way asks whether to close anyway.
    bool CanCloseFrame();
    // File > Exit: asks, saves on Yes, and closes the main window.
    void OnAppExit();

    // File commands (app/TOLVDocFile.cpp). Open and Save As start in the profile's
    // "Recent File List" / "File1".
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateBusyFree(CCmdUI& ui);
    void OnUpdateSaveAndRun(CCmdUI& ui);
    // A time evolution, a material (or a meshless model), and no command under way. An
    // unfinished model is then saved too, with the list of its problems.
    bool IsSaveable() const;
    // What a model that is not saveable lacks, in words ("" when it is saveable).
    std::string WhyNotSaveable() const;
    // Before New or Open replace a model that could be saved: asks "Save current file
    // content ?" and saves on Yes (through Save As when it has no name). False on Cancel
    // or when the save failed: the model must then stay.
    bool SaveModifiedBeforeReset();
    // Save As without the busy check; true when saved, and only then is the model renamed.
    bool SaveAsWithDialog();
    // File > New (app/TOLVDocNew.cpp): the dialog runs through the hook the GUI sets; an
    // empty result is Cancel.
    using NewProjectDialog = std::function<std::optional<NewProjectChoice>(CTOLVDoc&)>;
    void SetNewProjectDialog(NewProjectDialog dialog) { m_newProjectDialog = std::move(dialog); }
    void OnFileNew();
    // The model New makes of the dialog's choice, saved into its folder; false when a mesh
    // could not be copied or read, or the save failed (each with its message).
    bool BuildNewProject(const NewProjectChoice& choice);
    // File > Import > Mesh data and File > Export > Mesh data (app/TOLVDocMesh.cpp); the
    // export writes the NUBRA layout.
    void OnImportMeshData();
    void OnExportMeshData();
    // A mesh just read into the model: every property shown and the view fitted to it.
    void ShowLoadedMesh();
    // File > Import > Model and File > Export > Model: the geometry model's file; File > Export
    // > Output data as an XLS sheet; Model > Check > Coincident Nodes (app/TOLVDocModel.cpp).
    void OnImportModel();
    void OnExportModel();
    void OnExportOutputData();
    void OnCheckCoincidentNodes();
    void OnSelectPostData() {}
    // View > Color option: a mesh with elements; Export > Output data: output results to write.
    void OnUpdateColorOption(CCmdUI& ui);
    void OnUpdateExportOutputData(CCmdUI& ui);

    // The model holds what a save needs asked about on closing.
    bool HasTimeEvolution() const;
    bool HasMaterial() const;
    // File > New, once the new mesh is loaded: one volume material per mesh domain.
    void CreateDefaultMaterials();
    // A model without materials takes the mesh's domains of its kind as materials; `sayMade`
    // says which were made. A mesh without domains of the model's kind is said in any case.
    void MakeMaterialsFromMesh(bool sayMade);

    // Time id for a new time evolution: the last one's id + 1 when free, else 1000, else the
    // largest id + 1; 1 for an empty list.
    int NextTimeEvolutionId() const;

    // Takes a graph picture handed over by a graph page; returns 0 when there is no picture.
    int SetGraph(const std::vector<std::uint8_t>& picture, const std::string* boundsText);
    // Takes the graph a page has just put on the clipboard; 0 when there is none.
    int PasteGraphFromClipboard();
    // A new or opened project shows no graph of the one before it: the pane goes back to the
    // 3D view, and the graph view is empty until a plot page draws again.
    void ForgetGraph();

    // What the field sources need of the model while they are read, written, checked and drawn.
    fieldSource::CSourceContext SourceContext();
    // The distinct POTENTIAL numbers above 1 of the reduced-potential volume materials, derived
    // on each call.
    std::vector<int> PotentialIds() const;
    // The COIL sources' integration flags, in list order, for the output request.
    std::vector<postProcessor::CPostOutputCoilFlags> CoilFlags() const;

    // The internal 2D mesher (app/TOLVDocMesher.cpp), which no command offers: writes the
    // geometry model into "run/data.txt" of the current folder, runs "run/tri.exe" there from
    // an argument vector, keeping the window painted while it runs, and reads the mesh it
    // leaves in "run/mesh.msh". 1 when that mesh was read; 0 after a message.
    int RunInternalMesher();
    // Reads a mesh file of the NUBRA layout into the model; false after a message, with the
    // mesh as it was.
    bool LoadMesherResult(const std::string& name);
    // The block-mesh page as a modal dialog, which no command offers either; only for a model
    // whose mesh is the block mesh (a message otherwise).
    void OnBlockMeshDialog();

    // Solver run (app/TOLVDocSolver.cpp): Run Solver, Help > About solver, Tools > solver path.
    void OnRunSolver();
    void OnAboutSolver();
    void OnSetSolverPath();
    // On the UI thread when the worker of a run has ended: reports a failed start, a non-zero
    // exit code or a crash, and loads the results of a solver run that started.
    void OnSolverFinished(const solverRun::CSolverResult& result, int runKind);

    // Results of a run and their files (app/TOLVDocResults.cpp).
    void LoadRunResults();
    bool ReadPostFile(const std::string& name, const std::string& folder);
    // The result mesh "post_geom" by the post file format index of the output request; false
    // after a message, with the project's mesh as it was.
    bool ReadResultMesh(int postFormat, std::FILE* file);

    // File > Import of results (app/TOLVDocImport.cpp). Each starts its dialog in the file last
    // used for its purpose; a read that fails shows why and keeps the results held before.
    void OnImportPostData();
    void OnImportOutputData();
    void OnImportMotionData();
    // One post data file of a given format into the post data; false after a message.
    bool ImportNUBRAPost(const std::string& path);
    bool ImportFEMAPPost(const std::string& path);
    bool ImportIDEASPost(const std::string& path);
    // The display options for a contour display after results, when `defaults` chose components.
    void SetResultDisplay(bool defaults);

    // Result animation toolbar (app/TOLVDocAnimation.cpp). Play runs the loop on the calling
    // (UI) thread with the platform's pump; it acts only in animation mode.
    void OnAnimPlay();
    void OnAnimStop();
    void OnAnimStep(int commandId);
    void OnAnimClose();
    // Called after every step the animation or a step command shows, so that a page showing
    // what the view draws (the colour range) follows it. An owner removes its listener before
    // it goes.
    void AddAnimationFrameListener(const void* owner, std::function<void()> listener);
    void RemoveAnimationFrameListener(const void* owner);
    void AnimationFrameShown();

    // ---- members, in their order ----
    std::vector<std::uint8_t> m_graphPicture; // the graph shown by the graph view; empty for none
    double m_graphBounds[4] = {0, 0, 0, 0};
    int m_bGraphBoundsValid = 0;
    CBusyFlag m_bBusy;
    std::string m_strSolverPath;

    // Model objects, in this order; each subsystem adds its member here and its reset in
    // ResetModelObjects (and the geometry model, mesh and results in the resets' heads):
    analysis::CAnalysisSimulation m_simulation;
    analysis::CAnalysisCalculationOptions m_calcOptions;
    analysis::CAnalysisICCG m_iccg;
    analysis::CAnalysisNonlinear m_nonlinear;
    analysis::CAnalysisStepAndInit m_stepAndInit;
    postProcessor::CPostOutput m_postOutput;
    CModelGeometry m_geometry;
    CModelBoundary m_boundary;
    analysis::CAnalysisSteadyCurrent m_steadyCurrent;
    CMaterialSet m_materials;
    fieldSource::CFieldSourceSet m_fieldSources;
    externalCircuitConnection::CExternalConnectionCircuit m_circuit;
    externalCircuitConnection::CExternalConnectionNetwork m_network;
    std::vector<CCoord> m_coords; // element 0 is the global system, never written to the file
    // Time evolutions in list order; pages keep pointers to them, so each lives on its own.
    std::vector<std::unique_ptr<CTimeEvolution>> m_timeEvolutions;
    CTimeEvolutionDynamic m_dynamicTimeEvolution;
    std::vector<int> m_potentialIds; // distinct POTENTIAL numbers above 1 of the volume materials
    CMotionSet m_motions;
    CViewOptions m_viewOptions;
    geometryModel::CGeometryPointSet m_points;
    geometryModel::CGeometryLineSet m_lines;
    geometryModel::CGeometrySurfaceSet m_surfaces;
    // Owned; created with the document, emptied by the resets, deleted only with it.
    std::unique_ptr<mesh::CMeshData> m_pMesh;
    std::unique_ptr<postProcessor::CPostData> m_pPostData;
    std::unique_ptr<postProcessor::CPostOutputData> m_pPostOutputData;
    std::unique_ptr<postProcessor::CPostMotionData> m_pPostMotionData;
    std::unique_ptr<postProcessor::CConvergenceData> m_pConvergence;

    std::vector<std::pair<const void*, std::function<void()>>> m_animationFrameListeners;

    int m_bInitTree = 1; // 1 until the command tree's first build
    int m_nRunKind = 0;  // 0 solver run, 1 about-solver run
    int m_colourMap = 1;

private:
    void RegisterFileCommands();
    void RegisterModelCommands();
    NewProjectDialog m_newProjectDialog;
    // Resets shared by File > New and File > Open, in the fixed order.
    void ResetModelObjects();
    void RegisterSolverCommands();
    void RegisterAnimationCommands();
    void RegisterImportCommands();
    bool ImportPost(const std::string& path, int format);
    void StartSolverWorker(int runKind, const std::string& program, const std::vector<std::string>& args,
                           const std::string& logPath);

    IDocumentViews* m_pViews = nullptr;
    std::string m_strPathName;
    std::string m_strTitle;
};

// Mesh format of a file by its extension, in any letter case; `fallback` for others.
int MeshFormatOfFileName(const std::string& path, int fallback);

// The one document; set by its constructor and by OnNewDocument, null when none exists.
CTOLVDoc* TheDoc();

// Texts of the closing prompts.
inline constexpr const char* kSavePromptText = "Save current file content ?";
inline constexpr const char* kCloseWhileRunningText =
    "The solver is still running. Close TOLV anyway ?";
inline constexpr const char* kCannotOpenProjectText = "Couldn't open project file '%s'";
// Why Save is grayed in an empty window.
inline constexpr const char* kNoProjectOpenText =
    "No project is open: open one with File > Open, or make one with File > New.";
inline constexpr const char* kSolverName = "VENDRALUME";
