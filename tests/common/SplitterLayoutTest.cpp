/*
 * Checks that a stored text of four integers becomes a SplitterLayout and that a layout is written
 * back in the same order. Bad text costs either the single value or the whole layout, depending on
 * whether four integers could be read at all.
 */
#include "common/SplitterLayout.h"

#include <gtest/gtest.h>

TEST(SplitterLayout, ParsesStoredTextAndFallsBackOnBadValues) {
    struct Case {
        const char* text;
        SplitterLayout expected;
    };
    const SplitterLayout defaults;
    const Case cases[] = {
        {"-1 150 -1 150", defaults},
        {"1 300 -1 200", {1, 300, -1, 200}},
        {" 0 420\t1 80 ", {0, 420, 1, 80}},
        // Not four integers: all defaults.
        {"", defaults},
        {"1 300", defaults},
        {"1 300 x 200", defaults},
        {"1 300 -1 200 7", defaults},
        {"1.5 300 -1 200", defaults},
        // A pane that does not exist is not hidden; impossible sizes take the default.
        {"5 300 -2 200", {-1, 300, -1, 200}},
        {"0 -40 1 999999999", {0, 150, 1, 150}},
        {"0 99999999999999999999 1 10", defaults},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSplitterLayout(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SplitterLayout, FormatsInStoredOrderAndReadsBack) {
    EXPECT_EQ(SplitterEntry(2), "Panes_2");
    EXPECT_EQ(FormatSplitterLayout({1, 300, -1, 200}), "1 300 -1 200");
    // A size of -1 is written as 100, while the parser puts 150 in place of -40. Only a layout
    // with usable sizes therefore reads back equal.
    EXPECT_EQ(FormatSplitterLayout({-1, -1, 0, -1}), "-1 100 0 100");
    const SplitterLayout l{0, 512, -1, 77};
    EXPECT_EQ(ParseSplitterLayout(FormatSplitterLayout(l)), l);
}
