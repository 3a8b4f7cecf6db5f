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
        ASSERT_TRUE(second.OnOpenDocument(once.string())) << "saved file does not open: " << rec.LastText();
        const fs::path twice = dir / "twice.vdr";
        ASSERT_TRUE(second.SaveDocument(twice.string(), false)) << rec.LastText();
        EXPECT_EQ(ReadFileBytes(twice), ReadFileBytes(once));
    }
    EXPECT_GE(opened, static_cast<int>(mustOpen.size()));
}
