// Every project the reader accepts is saved, opened again and saved again to the same bytes.

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ProjectFiles() {
    std::vector<fs::path> files;
    for (const fs::path& root : {fs::path(TOLV_FIXTURES), fs::path(TOLV_FIXTURES) / ".." / ".." / "examples"})
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".vdr")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The project with the files of its folder (its meshes) in a folder of its own.
fs::path CopyProject(const fs::path& project, const ScratchDir& dir) {
    for (const auto& entry : fs::directory_iterator(project.parent_path()))
        if (entry.is_regular_file() && entry.path().extension() != ".vdr")
            fs::copy_file(entry.path(), dir / entry.path().filename().string());
    fs::copy_file(project, dir / project.filename().string());
    return dir / project.filename().string();
}

} // namespace

TEST(RoundTrip, EveryProjectTheReaderAcceptsSavesToTheSameBytesTwice) {
    // These open and save; the others may be refused when opened, or by the save's own rule
    // (a model without material), but what is saved must come back the same.
    const std::set<std::string> mustOpen = {
        "coil_in_air.vdr",
        "project_coil_force_minus1.vdr",
        "project_curflux_without_surfaces.vdr",
        "project_magflux_option5.vdr",
        "project_magflux_without_loops.vdr",
        "project_time_id_int_max.vdr",
        "seven_flags.vdr",
    };
    const std::vector<fs::path> files = ProjectFiles();
    ASSERT_GE(files.size(), mustOpen.size());
    int opened = 0;
    for (const fs::path& original : files) {
        SCOPED_TRACE(original.filename().string());
        platform::RecordingPlatform rec;
        ScratchDir dir;
        const fs::path project = CopyProject(original, dir);
        CTOLVDoc first;
        if (!first.OnOpenDocument(project.string())) {
            EXPECT_EQ(mustOpen.count(original.filename().string()), 0u) << rec.LastText();
            continue;
        }
        const fs::path once = dir / "once.vdr";
        if (!first.SaveDocument(once.string(), false)) {
            EXPECT_EQ(mustOpen.count(original.filename().string()), 0u) << rec.LastText();
            EXPECT_EQ(rec.LastText().rfind("File not saved !", 0), 0u) << rec.LastText();
            EXPECT_FALSE(fs::exists(once));
            continue;
        }
        ++opened;
        CTOLVDoc second;
        rec.messages.clear();
        ASSERT_TRUE(second.OnOpenDocument(once.string())) << "saved file does not open: " << rec.LastText();
        // What we write is read as it stands: no line read otherwise.
        for (const std::string& text : rec.Texts())
            EXPECT_EQ(text.find("was read otherwise than it stands"), std::string::npos) << text;
        const fs::path twice = dir / "twice.vdr";
        ASSERT_TRUE(second.SaveDocument(twice.string(), false)) << rec.LastText();
        EXPECT_EQ(ReadFileBytes(twice), ReadFileBytes(once));
    }
    EXPECT_GE(opened, static_cast<int>(mustOpen.size()));
}

// Every project fixture and the example open without a message, and so does every file a save of
// them writes: what we (or the solver) write is read as it stands. The damaged ones, each tested
// for its own message elsewhere, only have to save files that open without one.
TEST(RoundTrip, ProjectsAndTheFilesWeWriteOpenWithoutAWord) {
    const std::set<std::string> damaged = {
        "project_bh_count_x.vdr",           "project_coil_force_minus1.vdr",
        "project_dynamic_force_unstable_1.vdr", "project_dynamic_force_unstable_2.vdr",
        "project_flags_first_dropped.vdr",  "project_initial_step_extra.vdr",
        "project_integ_nan.vdr",            "project_magflux_option5.vdr",
        "project_nomat_m1.vdr",             "project_parallel_no_imax.vdr",
        "project_rect_flag_word.vdr",       "project_smat_imptype_1e60.vdr",
        "project_step_first_value_missing.vdr", "project_transient_m1.vdr",
        "project_two_coils_first_end_damaged.vdr", "seven_flags.vdr",
    };
    for (const fs::path& original : ProjectFiles()) {
        const std::string name = original.filename().string();
        SCOPED_TRACE(name);
        // A fixture of a few sections is no project.
        const std::string text = ReadFileBytes(original);
        if (text.rfind("*RLS_NO", 0) != 0 || text.find("* NO_BH_CURVES") == std::string::npos)
            continue;
        ScratchDir dir;
        const fs::path project = CopyProject(original, dir);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const bool opened = doc.OnOpenDocument(project.string());
        if (damaged.count(name) == 0) {
            EXPECT_TRUE(opened) << rec.LastText();
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        }
        if (!opened)
            continue;
        const fs::path saved = dir / "saved.vdr";
        if (!doc.SaveDocument(saved.string(), false))
            continue; // refused by the save's own rule, with its message
        platform::RecordingPlatform reopen;
        CTOLVDoc again;
        EXPECT_TRUE(again.OnOpenDocument(saved.string())) << reopen.LastText();
        EXPECT_TRUE(reopen.messages.empty()) << reopen.LastText();
    }
}
