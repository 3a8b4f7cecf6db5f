/*
 * Constructing a recording platform puts it in the place of the current one, so the free message
 * box and profile calls reach it, and its destructor takes it out again.
 */
#include <gtest/gtest.h>

#include "platform/RecordingPlatform.h"

using namespace platform;

TEST(RecordingPlatform, RecordsTextsAndReturnsScriptedAnswers) {
    RecordingPlatform rec;
    // One answer serves two boxes: the first takes IDNO, the second finds none left and gets IDOK.
    rec.answers = {IDNO};
    EXPECT_EQ(MessageBox("Save current file content ?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Couldn't open mesh file", MB_ICONERROR), IDOK);
    ASSERT_EQ(rec.Texts(), (std::vector<std::string>{"Save current file content ?", "Couldn't open mesh file"}));
    EXPECT_EQ(rec.messages[1].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
}

TEST(RecordingPlatform, UninstallsOnDestruction) {
    {
        RecordingPlatform rec;
        Profile().WriteInt("Settings", "FileFormat", 5);
        EXPECT_EQ(Profile().GetInt("Settings", "FileFormat", 2), 5);
    }
    EXPECT_EQ(Current().messages, nullptr);
    EXPECT_EQ(MessageBox("x", MB_YESNO), IDYES);
}
