// What a reader read otherwise: one message per file, the lines it names, and the shared line rule.

#include <gtest/gtest.h>

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"

namespace {

TEST(ReadNotes, OneMessageListsTheFirstTenLinesAndHowManyMore) {
    readnotes::CReadNotes notes;
    EXPECT_EQ(notes.Message("The project file a.vdr"), "");
    for (int i = 1; i <= 12; ++i)
        notes.Add(i * 2, "  0 0 0 " + std::to_string(i) + "   ", "TRANSIENT read as 0");
    const std::string text = notes.Message("The project file a.vdr");
    // rfind from position 0 finds the text just at the start, so this checks how the message
    // begins.
    EXPECT_EQ(text.rfind("The project file a.vdr was read otherwise than it stands in 12 places:\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nline 2: \"  0 0 0 1\": TRANSIENT read as 0"), std::string::npos) << text;
    EXPECT_NE(text.find("\nline 20: "), std::string::npos) << text;
    EXPECT_EQ(text.find("line 22:"), std::string::npos) << text;
    EXPECT_NE(text.find("and 2 more."), std::string::npos) << text;
}

TEST(ReadNotes, AValueAfterTheLayoutIsIgnoredAndToldOnlyWhileNotesAreCollected) {
    int a = 0, b = 0;
    EXPECT_EQ(ScanLine("1 2 3", "%d %d", &a, &b), kRefusedLine); // a page, a probe: refused
    readnotes::CReadNotes notes;
    {
        readnotes::ScopedNotes scope(notes);
        EXPECT_EQ(ScanLine("1 2 3", "%d %d", &a, &b), 2);
        EXPECT_EQ(b, 2);
        {
            // Quiet turns the collecting off within its scope, so the line is refused as it was
            // without notes and adds none.
            readnotes::ScopedQuiet quiet;
            EXPECT_EQ(ScanLine("4 5 6", "%d %d", &a, &b), kRefusedLine);
        }
        EXPECT_EQ(ScanLine("1 x", "%d %d", &a, &b), kRefusedLine); // a word where a number stands
    }
    // Just the accepted line is noted: a refused one returns kRefusedLine and leaves no note.
    ASSERT_EQ(notes.Count(), 1u);
    EXPECT_EQ(notes.Notes()[0].stood, "1 2 3");
    EXPECT_NE(notes.Notes()[0].read.find("\"3\""), std::string::npos);
}

TEST(ReadNotes, OutOfRangeValuesAreMappedAndShortLinesToldInThisRelease) {
    readnotes::CReadNotes notes;
    {
        readnotes::ScopedNotes scope(notes);
        EXPECT_EQ(sectionio::InRangeOr(5, 0, 1, 0, "TRANSIENT"), 0);
        // A limit itself is in range, so 1 is kept and gives no note.
        EXPECT_EQ(sectionio::InRangeOr(1, 0, 1, 0, "TRANSIENT"), 1);
        EXPECT_DOUBLE_EQ(sectionio::InRangeOr(-1.0, 0.0, 1.0, 0.6666667, "THETA"), 0.6666667);
        sectionio::TellShort(7, 8, "0 0 0 0 5 2 0"); // an older release: no word
        sectionio::ScopedAllValuesNeeded current(true);
        sectionio::TellShort(7, 8, "0 0 0 0 5 2 0");
        // All 8 of 8 values are there, so nothing is told. The three notes counted below are
        // TRANSIENT 5, THETA -1 and the short line just above.
        sectionio::TellShort(8, 8, "0 0 0 0 5 2 0 0");
    }
    ASSERT_EQ(notes.Count(), 3u);
    EXPECT_EQ(notes.Notes()[0].stood, "TRANSIENT 5");
    EXPECT_EQ(notes.Notes()[0].read, "read as 0");
    EXPECT_EQ(notes.Notes()[1].stood, "THETA -1");
    EXPECT_NE(notes.Notes()[2].read.find("holds 7 of the 8 values"), std::string::npos);
}

} // namespace
