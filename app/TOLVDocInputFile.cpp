// The solver input file: the writer and reader frame of the document. Each model class writes
// and reads its own section; the document keeps their order, writes its two count blocks,
// stops reading at the first section that fails and then loads the project's mesh files.

#include "app/MeshFileNames.h"
#include "app/NewProject.h"
#include "app/TOLVDoc.h"
#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "mesh/MeshLoadFrame.h"
#include "mesh/NUBRAMeshReader.h"
#include "platform/Platform.h"
#include "results/PostOutputLinks.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kCouldNotWrite = "Couldn't write to specified file";
constexpr const char* kCouldNotRead = "Couldn't read from specified file";
constexpr const char* kCouldNotOpenMesh = "Couldn't open mesh file";
const std::string kSavedWithProblemsText = "The file is saved. The solver is not started until these are mended:";

// The project's "2D_to_3D" file beside the input file.
fs::path ExpansionFilePath(const std::string& inputFile)
{
    return fs::path(inputFile).parent_path() / "2D_to_3D";
}

} // namespace

// ---- the sections, in their fixed order ------------------------------------------------
// Each subsystem adds its writer and reader at its place; both lists keep the same order.

std::vector<postProcessor::CPostOutputCoilFlags> CTOLVDoc::CoilFlags() const
{
    std::vector<postProcessor::CPostOutputCoilFlags> coils;
    for (int i = 0; i < m_fieldSources.CountCoils(); ++i)
        coils.push_back({m_fieldSources.GetCoil(i)->m_seriesNo, m_fieldSources.GetCoil(i)->m_bIntegCoil});
    return coils;
}

bool CTOLVDoc::WriteInputSections(std::FILE* file)
{
    bool ok = true;
    ok = m_simulation.WriteSimulation(file, m_nonlinear.m_nonLinear) && ok; //  1 release and simulation
    m_calcOptions.WriteOptions(file);                                        //  2 calculation options
    m_iccg.WriteICCG(file, NetworkTheta(), m_motions.m_thetaMotion);           //  3 ICCG
    m_nonlinear.WriteNonlinear(file);                                        //  4 nonlinear
    m_calcOptions.WriteIntegrationPoints(file);                              //  5 integration points
    m_stepAndInit.WriteStepAndInit(file, m_simulation.m_analysisType);       //  6 steps and initial conditions
    ok = m_geometry.WriteInputMeshFile(file, m_simulation.m_motionType) && ok; //  7 input mesh file
    ok = m_postOutput.WriteSection(file, postProcessor::MaterialFlagsOf(m_materials), CoilFlags()) && ok; //  8
    ok = m_geometry.WriteGeometry(file) && ok; //  9 geometry
    ok = WriteCoordinateSection(file) && ok; // 10 coordinate systems
    ok = m_boundary.WriteBoundary(file, m_geometry.m_distanceJudge, m_simulation.m_fileRelease) && ok; // 11
    m_steadyCurrent.WriteRegularMeshes(file, m_simulation.m_analysisType); // 12 steady-current regular meshes
    ok = m_geometry.WriteAutoMeshSection(file) && ok; // 13 automatic mesh generator
    ok = m_materials.Write(file, m_simulation.m_analysisType, m_calcOptions.m_thinElement != 0) && ok; // 14
    m_fieldSources.Write(file, SourceContext()); // 15 field sources, circuit, network
    WriteTimeEvolutionSection(file); // 16 time evolutions
    WriteMotionSection(file);        // 17 motion, only when the motion type is not 0
    ok = m_materials.WriteBHCurves(file) && ok; // 18 B-H curves
    return ok && !std::ferror(file);
}

bool CTOLVDoc::ReadInputSections(std::FILE* file)
{
    m_readingSection = "release and simulation";
    if (!m_simulation.ReadRelease(file)) //  1 release line
        return false;
    // Our writer puts every value on its line: in a file of this release one left out is damage.
    sectionio::ScopedAllValuesNeeded allValues(
        sectionio::ReleaseAtLeast(m_simulation.m_fileRelease, analysis::kCurrentReleaseNumber));
    if (!m_simulation.ReadSimulation(file, m_nonlinear.m_nonLinear)) //  1 simulation lines
        return false;
    m_readingSection = "calculation options";
    if (!m_calcOptions.ReadOptions(file)) //  2 calculation options
        return false;
    double thetaNetwork = NetworkTheta();
    m_readingSection = "ICCG";
    if (!m_iccg.ReadICCG(file, thetaNetwork, m_motions.m_thetaMotion)) //  3 ICCG
        return false;
    SetNetworkTheta(thetaNetwork);
    m_readingSection = "nonlinear";
    if (!m_nonlinear.ReadNonlinear(file)) //  4 nonlinear
        return false;
    m_readingSection = "integration points";
    if (!m_calcOptions.ReadIntegrationPoints(file)) //  5 integration points
        return false;
    m_readingSection = "steps and initial conditions";
    if (!m_stepAndInit.ReadStepAndInit(file, m_simulation.m_analysisType)) //  6 steps and initial conditions
        return false;
    m_readingSection = "input mesh file";
    if (!m_geometry.ReadInputMeshFile(file, m_simulation.m_motionType)) //  7 input mesh file
        return false;
    m_readingSection = "output request";
    if (!m_postOutput.ReadSection(file)) //  8 output request; its lists wait for 14 and 15
        return false;
    m_readingSection = "geometry";
    if (!m_geometry.ReadGeometry(file)) //  9 geometry
        return false;
    m_readingSection = "coordinate systems";
    if (!ReadCoordinateSection(file)) // 10 coordinate systems
        return false;
    m_readingSection = "far boundary and cyclic symmetry";
    if (!m_boundary.ReadBoundary(file, m_simulation.m_analysisType, m_simulation.m_fileRelease,
                                 m_geometry.m_distanceJudge)) // 11 far boundary, cyclic symmetry
        return false;
    m_readingSection = "steady-current regular meshes";
    if (!m_steadyCurrent.ReadRegularMeshes(file, m_simulation.m_analysisType)) // 12 steady-current regular meshes
        return false;
    m_readingSection = "automatic mesh generator";
    if (!m_geometry.ReadAutoMeshSection(file)) // 13 automatic mesh generator
        return false;
    if (m_geometry.HasAutoMeshSection())
        CModelAutoMesh::RegisterBlockProperties(*m_pMesh);
    m_readingSection = "materials";
    if (!m_materials.Read(file, m_simulation.m_analysisType, m_calcOptions.m_thinElement != 0, &m_potentialIds))
        return false; // 14 materials
    m_readingSection = "output request";
    if (!m_postOutput.ApplyMaterialLists(postProcessor::MaterialRefsOf(m_materials)))
        return false; //    then the output request's material lists (0: the user stopped the load)
    fieldSource::CSourceContext sources = SourceContext();
    sources.onEnd = [this](fieldSource::CFieldSourceSet& set) { // the request marks its integration coils
        std::vector<postProcessor::CPostOutputCoilRef> coils;
        for (int i = 0; i < set.CountCoils(); ++i)
            coils.push_back({set.GetCoil(i)->m_seriesNo, &set.GetCoil(i)->m_bIntegCoil});
        m_postOutput.ApplyCoilList(coils);
    };
    m_readingSection = "field sources";
    if (!m_fieldSources.Read(file, sources)) // 15 field sources, circuit, network
        return false;
    m_readingSection = "time evolutions";
    if (!ReadTimeEvolutionSection(file)) // 16 time evolutions
        return false;
    m_readingSection = "motion";
    if (!ReadMotionSection(file)) // 17 motion, only when the motion type is not 0
        return false;
    m_readingSection = "B-H curves";
    if (!m_materials.ReadBHCurves(file)) // 18 B-H curves
        return false;
    return true;
}

// ---- the COORDINATE block --------------------------------------------------------------

bool CTOLVDoc::WriteCoordinateSection(std::FILE* file)
{
    const int count = m_coords.empty() ? 0 : static_cast<int>(m_coords.size()) - 1;
    std::fprintf(file, "* COORDINATE * NO_COORDINATES *\n");
    std::fprintf(file, "COORDINATE %3d\n", count);
    bool ok = true;
    for (int i = 1; i <= count; ++i)
        ok = m_coords[static_cast<std::size_t>(i)].Write(file) && ok;
    return ok;
}

bool CTOLVDoc::ReadCoordinateSection(std::FILE* file)
{
    int count = 0;
    try {
        const std::string line = sectionio::NeedLine(file, "* COORDINATE *");
        const std::string word = FirstWord(line);
        const std::size_t after = line.find(word) + word.size();
        if (word.empty())
            sectionio::Refuse("* COORDINATE *", sectionio::Why::ValueMissing, "is empty");
        sectionio::NeedValues("* COORDINATE *", 1, line.substr(after), "%d", &count);
        // The solver reads no system after another word, nor for a count below 0.
        if (!EqualsNoCase(word, "COORDINATE") && count > 0) {
            sectionio::Told(line, "not the COORDINATE line: no coordinate system is read");
            count = 0;
        }
        count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "COORDINATE");
    } catch (const sectionio::SectionError& error) {
        platform::MessageBox("Error reading input file:\n " + error.text + ".\n Exit before completing",
                             platform::MB_ICONERROR);
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        CCoord coord;
        if (!coord.Read(file, i))
            return false;
        m_coords.push_back(coord);
    }
    return true;
}

// ---- save -------------------------------------------------------------------------------

namespace {

// "Couldn't write to specified file", with the reason where it is plain: a folder not there.
std::string CouldNotWriteText(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return std::string(kCouldNotWrite) + ":\nthe folder " + folder.string() + " does not exist.";
    return kCouldNotWrite;
}

// The input file's sections written into `file` (for `path`) and finished, not yet in the
// target's place; false after the message.
bool FinishInputFile(CTOLVDoc& doc, CAtomicFile& file, const std::string& path)
{
    bool ok = static_cast<bool>(file);
    if (ok) {
        ScopedCNumericLocale cLocale;
        ok = file.Finish(doc.WriteInputSections(file.Get()));
    }
    if (!ok)
        platform::MessageBox(CouldNotWriteText(path), platform::MB_ICONERROR);
    return ok;
}

bool ReplaceInputFile(CAtomicFile& file, const std::string& path)
{
    if (file.Replace())
        return true;
    platform::MessageBox(CouldNotWriteText(path), platform::MB_ICONERROR);
    return false;
}

} // namespace

bool CTOLVDoc::WriteInputFile(const std::string& path)
{
    CAtomicFile file(path);
    return FinishInputFile(*this, file, path) && ReplaceInputFile(file, path);
}

bool CTOLVDoc::WriteProjectFiles(const std::string& path, std::vector<std::string>& warnings)
{
    CAtomicFile input(path);
    if (!FinishInputFile(*this, input, path))
        return false;
    expansion::CExpansion& extrusion = m_geometry.m_expansion;
    if (m_geometry.m_geometryKind != GEOMETRY_3D_FROM_2D_EXPANSION)
        return ReplaceInputFile(input, path);
    // A file the open could not read wholly is never replaced by the less that was read of it,
    // until the user changes the expansion.
    if (extrusion.KeepsUnreadFile()) {
        // Saved elsewhere, the project takes a copy of the file along.
        std::error_code error;
        const fs::path target = ExpansionFilePath(path);
        if (!fs::equivalent(extrusion.ReadPath(), target, error) &&
            !fs::copy_file(extrusion.ReadPath(), target, fs::copy_options::overwrite_existing, error)) {
            platform::MessageBox("Couldn't write to 2D_to_3D file", platform::MB_ICONERROR);
            return false;
        }
        if (!ReplaceInputFile(input, path))
            return false;
        platform::MessageBox("The 2D_to_3D file " + ExpansionFilePath(path).string() +
                                 " could not be read wholly when the project was opened: it is kept as it stands.",
                             platform::MB_ICONWARNING);
        return true;
    }
    // Without layers the expansion says that no 2D_to_3D file was made, and the file an earlier
    // save left is emptied: its layers would otherwise come back on the next open.
    const bool layers = extrusion.HasExpansionData();
    if (!layers)
        extrusion.WriteExpansionFile(ExpansionFilePath(path), *m_pMesh);
    // The pair is replaced together or not at all: the project would otherwise open with an
    // expansion that is not its own. The input file goes last, so a failure leaves it as it was.
    CAtomicFile expansionFile(ExpansionFilePath(path));
    bool stale = false;
    if (!expansionFile ||
        !expansionFile.Finish(!layers || extrusion.WriteExpansion(expansionFile.Get(), *m_pMesh, stale)) ||
        !expansionFile.Replace()) {
        platform::MessageBox("Couldn't write to 2D_to_3D file", platform::MB_ICONERROR);
        return false;
    }
    if (!ReplaceInputFile(input, path))
        return false;
    if (stale)
        warnings.push_back(expansion::kStaleLayerMaterials);
    return true;
}

bool CTOLVDoc::OnSaveDocument(const std::string& path) { return SaveDocument(path, true); }

std::string CTOLVDoc::SaveRefusal() {
    // The reader refuses type 2 there and would take its expansion line for the next value.
    if (m_simulation.m_analysisType == analysis::ANALYSIS_ELECTROSTATIC && m_boundary.m_farBoundaryType == FAR_INFINITE)
        return "The far boundary type \"2. Infinite\" is not taken by the electrostatic analysis.";
    std::string reason = CheckAnalysisBeforeSave();
    if (reason.empty())
        reason = m_fieldSources.ReadBackProblem(SourceContext());
    return reason;
}

std::vector<std::string> CTOLVDoc::SolverProblems(bool checkConnection) {
    std::vector<std::string> problems;
    if (!HasMaterial() && m_geometry.m_meshless == 0)
        problems.push_back("Define at least one material domain");
    if (!HasTimeEvolution())
        problems.push_back("Define at least one time evolution");
    if (!m_meshProblem.empty())
        problems.push_back(m_meshProblem);
    for (std::string& problem : m_materials.SharedIdProblems())
        problems.push_back(std::move(problem));
    if (m_simulation.m_analysisType == analysis::ANALYSIS_ELECTROSTATIC && m_boundary.m_farBoundaryType > FAR_NEUMANN)
        problems.push_back("The far boundary type is not taken by the electrostatic analysis.");
    for (std::string& problem : m_fieldSources.Problems(SourceContext(), checkConnection))
        problems.push_back(std::move(problem));
    return problems;
}

std::string CTOLVDoc::ProblemListText(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += "\n- " + problem;
    return text;
}

bool CTOLVDoc::SaveDocument(const std::string& path, bool checkConnection, const std::string& held,
                            std::vector<std::string>* warned)
{
    auto sayHeld = [&held] {
        if (!held.empty())
            platform::MessageBox(held, platform::MB_ICONWARNING);
    };
    // Refused only when our own reader could not read the file back; nothing is written then.
    if (const std::string reason = SaveRefusal(); !reason.empty()) {
        sayHeld();
        platform::MessageBox("File not saved !\n" + reason, platform::MB_ICONERROR);
        return false;
    }
    // The atomic save would replace a file the user made read-only without a word; the
    // 2D_to_3D file goes with its project or neither is replaced.
    const bool expansionFile = m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION;
    std::vector<std::string> said;
    if (!MayReplaceFile(path) || (expansionFile && !MayReplaceFile(ExpansionFilePath(path))) ||
        !WriteProjectFiles(path, said)) {
        sayHeld();
        return false;
    }
    // The mesh goes along into the folder the project is saved in, under the name it reads.
    std::vector<std::string> copyProblems;
    const bool copied = CarryMeshFiles(fs::path(path).parent_path(), copyProblems);
    // Whatever the solver would not take yet is saved as it stands, and said once.
    if (const std::string analysis = AnalysisSaveWarning(); !analysis.empty())
        said.push_back(analysis);
    said.insert(said.end(), copyProblems.begin(), copyProblems.end());
    const std::vector<std::string> problems = SolverProblems(checkConnection);
    if (warned) {
        sayHeld();
        *warned = said;
        warned->insert(warned->end(), problems.begin(), problems.end());
        return copied;
    }
    std::string warning = held;
    for (const std::string& text : said)
        warning += (warning.empty() ? "" : "\n\n") + text;
    if (!problems.empty()) {
        if (!warning.empty())
            warning += "\n\n";
        warning += kSavedWithProblemsText + ProblemListText(problems);
    }
    if (!warning.empty())
        platform::MessageBox(warning, copied ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
    return copied;
}

// ---- mesh files -------------------------------------------------------------------------

MeshFileRequest CTOLVDoc::ProjectMeshRequest() const
{
    MeshFileRequest request;
    request.geometryKind = m_geometry.m_geometryKind;
    request.format = m_geometry.m_inputMeshFile;
    request.noMeshes = m_geometry.m_noMeshes;
    request.bIntegMesh = m_postOutput.m_meshInput != 0 && m_geometry.m_meshless != 0;
    request.slideMotion = m_simulation.m_motionType == analysis::MOTION_SLIDE;
    return request;
}

bool CTOLVDoc::LoadMeshFiles(const MeshFileRequest& request, const std::string& firstFile, const std::string& advice)
{
    mesh::CMeshData work;
    std::vector<std::string> paths;
    if (std::string problem = ReadMeshFiles(request, firstFile, advice, work, paths); !problem.empty()) {
        m_meshProblem = std::move(problem);
        return false;
    }
    TakeMesh(std::move(work), std::move(paths));
    return true;
}

std::string CTOLVDoc::ReadMeshFiles(const MeshFileRequest& request, const std::string& firstFile,
                                    const std::string& advice, mesh::CMeshData& work, std::vector<std::string>& paths)
{
    const fs::path folder = fs::path(m_strPathName).parent_path();
    std::vector<MeshFileToRead> files = ProjectMeshFiles(folder.empty() ? fs::path(".") : folder, request);
    if (!firstFile.empty()) {
        std::error_code ec;
        files.front().path = firstFile;
        files.front().found = fs::exists(firstFile, ec);
    }
    // A 3D-from-2D model keeps the properties its expansion refers to.
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION) {
        work.m_properties = m_pMesh->m_properties;
        work.m_unitScale = m_pMesh->m_unitScale;
    }
    for (const MeshFileToRead& entry : files) {
        std::vector<std::string> what;
        if (!entry.found) {
            what.push_back("the file is missing.");
        } else {
            // What the reader read otherwise than the file holds is said once the file is read.
            readnotes::CReadNotes notes;
            bool read = false;
            {
                readnotes::ScopedNotes scope(notes);
                // The reader's own messages are said once, in the warning below.
                platform::CMessageCollector collected;
                FilePtr file(std::fopen(entry.path.c_str(), "r"));
                // The formats without a unit of their own read in the project's length unit.
                read = file && parsers::ReadMeshFile(work, request.format, file.get(), this, entry.last, entry.append,
                                                     m_geometry.m_unit);
                if (!read) {
                    what = collected.texts;
                    if (!file)
                        what.push_back("the file could not be opened.");
                    else if (what.empty())
                        what.push_back("nothing could be read.");
                }
            }
            if (read) {
                notes.Show("The mesh file " + entry.path.string());
                continue;
            }
        }
        std::string text = std::string(kCouldNotOpenMesh) + "\n" + entry.path.string() + ", read as " +
                           MeshFormatName(request.format) + ":";
        for (const std::string& line : what)
            text += "\n" + line;
        if (!advice.empty())
            text += "\n\n" + advice;
        platform::MessageBox(text, platform::MB_ICONWARNING);
        return "The mesh file " + entry.path.string() + " could not be read as " + MeshFormatName(request.format) +
               ": choose the mesh file and its format on the Mesh > File page.";
    }
    paths.clear();
    for (const MeshFileToRead& entry : files)
        paths.push_back(entry.path.string());
    return {};
}

void CTOLVDoc::TakeMesh(mesh::CMeshData&& work, std::vector<std::string> paths)
{
    *m_pMesh = std::move(work);
    m_meshSources = std::move(paths);
    m_meshProblem.clear();
}

std::string CTOLVDoc::CurrentMeshFile() const
{
    if (!m_meshSources.empty() && !m_meshSources.front().empty())
        return m_meshSources.front();
    if (m_strPathName.empty() || m_geometry.m_inputMeshFile == MESH_BLOCK)
        return std::string();
    const fs::path folder = fs::path(m_strPathName).parent_path();
    return ProjectMeshFiles(folder.empty() ? fs::path(".") : folder, ProjectMeshRequest()).front().path.string();
}

bool CTOLVDoc::CarryMeshFiles(const fs::path& folder, std::vector<std::string>& problems)
{
    if (m_geometry.m_inputMeshFile == MESH_BLOCK || m_meshSources.empty())
        return true;
    bool copied = true;
    const fs::path to = folder.empty() ? fs::path(".") : folder;
    const std::vector<MeshFileToRead> names = ProjectMeshFiles(to, ProjectMeshRequest());
    for (std::size_t i = 0; i < m_meshSources.size() && i < names.size(); ++i) {
        const fs::path source = m_meshSources[i];
        if (source.empty())
            continue;
        const fs::path& target = names[i].path;
        std::error_code ec;
        if (names[i].found && (fs::equivalent(source, target, ec) || SameFileContent(source, target)))
            continue;
        if (!fs::exists(source, ec)) {
            problems.push_back("The mesh file " + source.string() + " is gone: it was not copied to " + target.string() + ".");
            continue;
        }
        if (names[i].found) {
            const std::string question = "The folder already holds the mesh file\n\n" + target.string() +
                                         "\n\nReplace it with the project's mesh " + source.string() + " ?";
            if (platform::MessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                continue;
        }
        if (!CopyMeshIntoProject(source, target)) {
            problems.push_back("Couldn't copy the mesh file " + source.string() + " to " + target.string() + ".");
            copied = false;
            continue;
        }
        m_meshSources[i] = target.string();
    }
    return copied;
}

// ---- open -------------------------------------------------------------------------------

bool CTOLVDoc::ReadInputFile(const std::string& path, bool sayWarnings)
{
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) {
        platform::MessageBox(kCouldNotRead, platform::MB_ICONERROR);
        return false;
    }
    bool ok;
    // The sections' messages are held, so that a file that cannot be read is said in one box.
    std::vector<std::string> said;
    std::vector<unsigned> saidTypes;
    readnotes::CReadNotes notes;
    {
        platform::CMessageCollector collected;
        ScopedCNumericLocale cLocale;
        readnotes::ScopedNotes collecting(notes, file.get());
        sectionio::ForgetRefusal();
        ok = ReadInputSections(file.get());
        said = std::move(collected.texts);
        saidTypes = std::move(collected.types);
    }
    if (ok) {
        for (std::size_t i = 0; sayWarnings && i < said.size(); ++i)
            platform::MessageBox(said[i], saidTypes[i]);
        if (sayWarnings)
            notes.Show("The project file " + path);
        return true;
    }
    // The section's own message names the line it wanted (often only its comment banner);
    // this one says in words where the file broke off or went wrong.
    std::string text;
    for (const std::string& line : said)
        text += line + "\n\n";
    if (std::feof(file.get()))
        text += "The project file " + path + " ended early, in its " + m_readingSection + " section.";
    else if (!m_readingSection.empty()) {
        const long line = sectionio::LastLineNumber(file.get());
        std::string why = sectionio::RefusalReason(file.get());
        if (why.empty())
            why = "holds a value that is missing, is not as the solver writes it, or does not fit";
        text += "The project file " + path + " could not be read: line " + std::to_string(line) + ", in its " +
                m_readingSection + " section, " + why + ".";
        const std::string stood = sectionio::LineText(file.get(), line);
        if (!stood.empty())
            text += "\n\nIt reads: \"" + stood.substr(0, 80) + (stood.size() > 80 ? "...\"" : "\"");
    }
    // What was read otherwise before the refusal often explains it (a line one value short
    // that moved the lines after it).
    if (const std::string before = notes.Message("Before that, the file"); !before.empty())
        text += "\n\n" + before;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty())
        platform::MessageBox(text, platform::MB_ICONERROR);
    return false;
}

bool CTOLVDoc::OnOpenDocument(const std::string& path)
{
    // A file that cannot be read leaves the open project as it was: only a file that reads
    // whole replaces the model.
    if (!CanReadInputFile(path))
        return false;
    if (!OnNewDocument())
        return false;
    if (!ReadInputFile(path, true)) {
        // The file changed since it was checked. A half-read model under no name: a later
        // save cannot overwrite the project with it.
        OnNewDocument();
        return false;
    }

    // Files older than release 8 give an AC analysis the frequency of its first, harmonic
    // time evolution.
    ApplyOldReleaseFrequency();

    m_simulation.SetCurrentRelease();
    SetPathName(path);
    platform::Profile().WriteString("Recent File List", "File1", path);

    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION) {
        std::vector<int> coordIds;
        for (const CCoord& c : m_coords)
            coordIds.push_back(c.m_id);
        m_geometry.m_expansion.ReadExpansionFile(ExpansionFilePath(path), *m_pMesh, coordIds);
    }
    // No repaint here: the view keeps its picture until the new mesh is drawn.
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION)
        m_pMesh->FreeMesh();
    else
        m_pMesh->ResetMesh();

    // A block mesh is made by the solver: no mesh file to read.
    // A mesh that cannot be read leaves the model open with an empty mesh: the user chooses
    // the file again on the Mesh > File page.
    if (m_geometry.m_inputMeshFile != MESH_BLOCK &&
        !LoadMeshFiles(ProjectMeshRequest(), {},
                       "The project is opened with its model and an empty mesh: choose the mesh file and its "
                       "format on the Mesh > File page.")) {
        std::error_code ec;
        m_meshSources.clear();
        for (const MeshFileToRead& entry : ProjectMeshFiles(fs::path(path).parent_path().empty()
                                                                ? fs::path(".")
                                                                : fs::path(path).parent_path(),
                                                            ProjectMeshRequest()))
            m_meshSources.push_back(entry.found ? entry.path.string() : std::string());
    }

    // A new mesh: its entities shown again, the view fitted to it.
    if (m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION)
        m_pMesh->ExtractFreeEdges();
    m_pMesh->ShowAllProperties();
    m_viewOptions.ResetForNewMesh();
    if (m_pViews) {
        // An empty mesh (one that could not be read) has nothing to fit the view to.
        if (m_pMesh->m_nodeCount > 0)
            m_pViews->FitView();
        m_pViews->SetupGLState();
        m_pViews->RefreshCommandState();
        m_pViews->Redraw3DView();
        RebuildCommandTree();
    }
    return true;
}
