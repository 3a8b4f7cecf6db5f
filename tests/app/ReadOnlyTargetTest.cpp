// Every road that writes a file the user names asks before it replaces a read-only one: No
// leaves the file as it was, Yes replaces it; either way the question is asked once.

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "analysis/TimeEvolution.h"
#include "app/OutputInfo.h"
#include "app/TOLVDoc.h"
#include "common/GraphData.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "results/OutputExport.h"
#include "results/PostOutputData.h"
#include "results/ResultFile.h"

#include <algorithm>
#include <functional>

namespace {

using postProcessor::CPostOutputData;

// Builds the tree from the inside out: push_back stores a copy, so each level must be complete
// before it is added to the one above. The result holds one step, one set, one group and a single
// value of 1.5.
CPostOutputData OneSelectedValue() {
    CPostOutputData data;
    postProcessor::CPostOutputStep step(1, 0.0);
    postProcessor::CPostOutputSet set(postProcessor::kNodalForces);
    postProcessor::CPostOutputGroup group(3);
    postProcessor::CPostOutputComponent value(1.5, postProcessor::kNodalForces, 0);
    // Set before the push_back below; afterwards it would change only the local value, not the
    // copy in the group.
    value.m_selected = true;
    group.m_components.push_back(value);
    set.m_groups.push_back(group);
    step.m_sets.push_back(set);
    data.m_steps.push_back(step);
    return data;
}

// A road writes to `path`: through the file dialog (which answers `path`) or given it.
struct Road {
    const char* name;
    const char* file;
    std::function<void(CTOLVDoc&, const std::string& path)> write;
};

// The test runs each entry twice, once per answer, so eight entries give sixteen runs. File names
// differ between entries because all share one folder.
const Road kRoads[] = {
    {"graph data", "graph.txt",
     [](CTOLVDoc&, const std::string&) {
         GraphData graph;
         graph.columnNames = {"x", "y"};
         graph.rows = {{0.0, 1.0}};
         WriteGraphData(graph);
     }},
    {"mesh export", "mesh.nbl", [](CTOLVDoc& doc, const std::string&) { doc.OnExportMeshData(); }},
    {"model export", "model.vdm", [](CTOLVDoc& doc, const std::string&) { doc.OnExportModel(); }},
    {"convergence table", "convergence.csv",
     [](CTOLVDoc&, const std::string&) { SaveConvergenceCsv(postProcessor::CConvergenceData{}); }},
    {"post time series", "series.csv",
     [](CTOLVDoc&, const std::string& path) {
         // fputs returns a negative number on failure, which the callback turns into false.
         postProcessor::WriteResultFile(path, true, [](std::FILE* f) { return std::fputs("t,v\n", f) >= 0; });
     }},
    {"output table", "output.csv",
     [](CTOLVDoc&, const std::string& path) {
         postProcessor::SaveSelectionToFile(OneSelectedValue(), 0, 0, postProcessor::kSaveTimeCsv, path);
     }},
    {"output sheet", "output.xls",
     [](CTOLVDoc&, const std::string& path) { postProcessor::ExportXls(OneSelectedValue(), path); }},
    {"project save as", "project.vdr",
     [](CTOLVDoc& doc, const std::string&) {
         doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
         doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
         // A save refuses a model without material, so the defaults must exist before
         // OnFileSaveAs.
         doc.CreateDefaultMaterials();
         doc.OnFileSaveAs();
     }},
};

} // namespace

TEST(ReadOnlyTarget, EveryRoadAsksBeforeReplacingAReadOnlyFile) {
    ScratchDir dir;
    for (const Road& road : kRoads)
        for (int answer : {platform::IDNO, platform::IDYES}) {
            SCOPED_TRACE(std::string(road.name) + (answer == platform::IDYES ? ", Yes" : ", No"));
            // Fresh for each run, so messages, queued paths and answers of an earlier run cannot
            // disturb the counts below.
            platform::RecordingPlatform rec;
            CTOLVDoc doc;
            doc.OnNewDocument();
            const std::filesystem::path path = dir / road.file;
            // After a No run the file is still there and read-only, so the stream below could fail
            // to open it, unnoticed. On a road's first run there is nothing to remove, which is no
            // error.
            std::filesystem::remove(path);
            { std::ofstream(path) << "earlier"; }
            // Replaces all permission bits, leaving no write bit. The inner block has already
            // closed the stream, so the text is on disk by now.
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
            rec.paths = {path.string()};
            rec.answers = {answer};
            road.write(doc, path.string());
            // Asked once, first; what follows the answer is the road's own.
            const std::string question = "The file " + path.string() + " is read-only.\nReplace it?";
            const std::vector<std::string> said = rec.Texts();
            // Guards the front() and back() calls below, which need at least one message.
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.front(), question);
            EXPECT_EQ(std::count(said.begin(), said.end(), question), 1);
            if (answer == platform::IDNO)
                EXPECT_EQ(said.size(), 1u) << said.back();
            // For Yes, only changed and non-empty content is required, so a file merely truncated
            // fails too.
            const std::string now = ReadFileBytes(path);
            if (answer == platform::IDNO)
                EXPECT_EQ(now, "earlier");
            else
                EXPECT_TRUE(now != "earlier" && !now.empty()) << now;
        }
}
