/*
 * Checks how a folder name or path is judged and how a missing folder is created on request. The
 * first test calls the name and path rules directly. The other two go through
 * ValidateOrCreateFolder: a RecordingPlatform supplies the answer to the question box from its
 * answers list and keeps the messages, and a ScratchDir holds the folders, so the disk can be
 * inspected after a call.
 */
#include "ScratchFolder.h"
#include "app/FolderChooser.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace folderChooser;

TEST(FolderChooser, FolderNameAndPathRules) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case names[] = {{"Project 1", true}, {"a.b", true},    {"", false},      {".hidden", false},
                          {"trail ", false},   {" lead", false}, {"tab\t", false}, {"x.", false},
                          {"..", false},       {"a:b", false},   {"a*b", false},   {"a?b", false},
                          {"a\"b", false},     {"a<b", false},   {"a|b", false},   {"a\\b", false}};
    for (const Case& c : names)
        EXPECT_EQ(IsValidFolderName(c.name), c.valid) << '"' << c.name << '"';

    struct PathCase {
        std::string path;
        int code;
    };
    // The test makes none of these folders, so with true as second argument "/tmp/a/b" must come
    // out as PATH_GOOD without any setup.
    const PathCase paths[] = {{"/tmp/a/b", PATH_GOOD}, {"/", PATH_GOOD},         {"", PATH_INVALID},
                              {"relative/x", PATH_INVALID}, {"/a//b", PATH_INVALID}, {"/a/b/", PATH_INVALID},
                              {"/a/../b", PATH_INVALID}, {"/a/.b", PATH_INVALID}, {"/a/b ", PATH_INVALID}};
    for (const PathCase& c : paths)
        EXPECT_EQ(CheckOrCreatePath(c.path, true), c.code) << c.path;
}

TEST(FolderChooser, MissingFolderIsCreatedOnlyAfterYes) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    EXPECT_EQ(ValidateOrCreateFolder(dir.path().string()), 0);
    EXPECT_TRUE(rec.messages.empty());

    const std::string wanted = (dir / "new" / "deeper").string();
    // Two levels, "new" and "deeper", are missing. After IDNO the result is -1 and not even the
    // outer one may exist.
    rec.answers = {platform::IDNO};
    EXPECT_EQ(ValidateOrCreateFolder(wanted), -1);
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_EQ(rec.LastText(), "The folder:\n\n" + wanted + "\n\ndoes not exist. Do you want to create the folder?");

    rec.answers = {platform::IDYES};
    EXPECT_EQ(ValidateOrCreateFolder(wanted), 0);
    EXPECT_TRUE(fs::is_directory(wanted));

    EXPECT_EQ(ValidateOrCreateFolder("no/root"), PATH_INVALID);
    EXPECT_EQ(rec.LastText(), "The folder:\n\nno/root\n\nis invalid. Please reenter.");
    EXPECT_EQ(rec.messages.back().type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
}

TEST(FolderChooser, AFailedCreationRemovesTheFoldersItMade) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    // Marks where the clean-up has to stop: it was there before the call, so of kept/n1/n2 just
    // the last two go.
    fs::create_directory(dir / "kept");
    // The last name is longer than a folder name may be: "n1" and "n2" are made first.
    const std::string path = (dir / "kept" / "n1" / "n2" / std::string(300, 'x')).string();
    rec.answers = {platform::IDYES};
    EXPECT_EQ(ValidateOrCreateFolder(path), PATH_NOT_CREATED);
    EXPECT_EQ(rec.LastText(), "The folder:\n\n" + path + "\n\ncan not be created. Please double check.");
    EXPECT_TRUE(fs::is_directory(dir / "kept")); // existed before: stays
    EXPECT_TRUE(fs::is_empty(dir / "kept"));

    // A file in the way.
    std::ofstream(dir / "kept" / "file") << "x";
    // The clean-up covers folders made by the call itself, so the file that blocks the path has to
    // survive.
    EXPECT_EQ(CheckOrCreatePath((dir / "kept" / "file" / "sub").string(), false), PATH_NOT_CREATED);
    EXPECT_TRUE(fs::is_regular_file(dir / "kept" / "file"));
}
