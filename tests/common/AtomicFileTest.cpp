/*
 * Runs the file-replacement functions on real files in a scratch folder and judges them by what is
 * left on disk: content, permission bits, file type and directory listing. Writer callbacks
 * receive an open stream and return whether their writes succeeded. The steps within a test build
 * on each other, so reordering them changes what the later checks prove. The read-only test
 * scripts the user's answers through a recording platform and counts the questions asked.
 */
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "common/AtomicFile.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Directory iteration has no specified order, hence the sort before comparing.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The call stands before `&& ok`, so every line is attempted even after a failure, and one failure
// makes the result false for good. Each line is 53 bytes: 1000 lines give 53000.
bool WriteLines(std::FILE* f, int count) {
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = std::fprintf(f, "line %6d of a file that replaces the previous one\n", i) > 0 && ok;
    return ok;
}

} // namespace

TEST(AtomicFile, ReplacesOnlyWhenEveryWriteSucceeded) {
    ScratchDir dir;
    const fs::path path = dir / "out.txt";
    WriteText(path, "previous\n");
    ::chmod(path.c_str(), 0640);

    EXPECT_TRUE(WriteFileAtomically(path, [](std::FILE* f) { return std::fputs("new\n", f) >= 0; }));
    EXPECT_EQ(ReadFileBytes(path), "new\n");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    // The writer's own failure, and a write beyond the file-size limit (a full disk).
    EXPECT_FALSE(WriteFileAtomically(path, [](std::FILE* f) { return std::fputs("half", f) < 0; }));
    // The test's own output may be a file beyond the limit: its writes fail, they do not end the test.
    auto previousXfsz = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so the saved value can be put back without privileges. The 53000
    // bytes written below far exceed 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable so that the limit and signal handler are restored before the result is
    // checked.
    const bool big = WriteFileAtomically(path, [](std::FILE* f) { return WriteLines(f, 1000); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousXfsz);
    EXPECT_FALSE(big);
    {
        CAtomicFile dropped(path); // destroyed without Commit
        std::fputs("dropped", dropped.Get());
    }
    // Still the text of the one successful write, after a failed callback, an oversized write and
    // an uncommitted file.
    EXPECT_EQ(ReadFileBytes(path), "new\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.txt"}) << "no temporary is left behind";

    // This callback and the next return true, so the refusals come from the target itself: a
    // missing parent folder, then an existing directory.
    EXPECT_FALSE(WriteFileAtomically(dir / "no" / "folder.txt", [](std::FILE*) { return true; }));
    fs::create_directory(dir / "folder");
    WriteText(dir / "folder" / "keep", "x");
    EXPECT_FALSE(WriteFileAtomically(dir / "folder", [](std::FILE*) { return true; }));
}

TEST(AtomicFile, LinksAndDevicesKeepWhatTheyAre) {
    ScratchDir dir;
    WriteText(dir / "real.txt", "old");
    // The relative target resolves against the link's own folder, not the working directory.
    fs::create_symlink("real.txt", dir / "link.txt");
    ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", [](std::FILE* f) { return std::fputs("via link", f) >= 0; }));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "real.txt"), "via link");

    // A device is written in place, never renamed over.
    ASSERT_TRUE(WriteFileAtomically("/dev/null", [](std::FILE* f) { return std::fputs("x", f) >= 0; }));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        // Ten lines are only 530 bytes and may sit in the stream's buffer, so the error can
        // surface as late as the flush, after the callback returned true.
        EXPECT_FALSE(WriteFileAtomically("/dev/full", [](std::FILE* f) { return WriteLines(f, 10); }));
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

TEST(AtomicFile, WriteProtectedFiles) {
    ScratchDir dir;
    const fs::path path = dir / "p.vdr";
    EXPECT_FALSE(IsWriteProtectedFile(path));
    WriteText(path, "x");
    EXPECT_FALSE(IsWriteProtectedFile(path));
    ::chmod(path.c_str(), 0444);
    EXPECT_TRUE(IsWriteProtectedFile(path));
    EXPECT_FALSE(IsWriteProtectedFile(dir.path()));

    // a save or export asks before it replaces such a file; a writable one it replaces unasked
    platform::RecordingPlatform rec;
    // Two answers for the first two calls; the message count staying at 2 shows that the later
    // calls, for a missing and a writable file, ask nothing.
    rec.answers = {platform::IDNO, platform::IDYES};
    EXPECT_FALSE(MayReplaceFile(path));
    EXPECT_EQ(rec.LastText(), "The file " + path.string() + " is read-only.\nReplace it?");
    EXPECT_EQ(rec.messages[0].type & platform::MB_TYPEMASK, unsigned(platform::MB_YESNO));
    EXPECT_TRUE(MayReplaceFile(path));
    EXPECT_EQ(rec.messages.size(), 2u);
    EXPECT_TRUE(MayReplaceFile(dir / "new.vdr"));
    ::chmod(path.c_str(), 0644);
    EXPECT_TRUE(MayReplaceFile(path));
    EXPECT_EQ(rec.messages.size(), 2u);
}
