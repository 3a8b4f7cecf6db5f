// The node ids of a flux loop typed as text: the separators taken, the characters refused.

#include "results/LoopNodeText.h"

#include <gtest/gtest.h>

using postProcessor::LoopNodeTextResult;

TEST(LoopNodeText, SeparatorsAndRefusals) {
    struct Case {
        const char* text;
        LoopNodeTextResult result;
        std::vector<int> ids;
    } cases[] = {
        {"12 13, 14", LoopNodeTextResult::Ok, {12, 13, 14}}, // no node 0 from the comma
        {"1;2;\r\n3\r\n", LoopNodeTextResult::Ok, {1, 2, 3}},
        {" , ;", LoopNodeTextResult::Ok, {}},
        {"-5 6 +7", LoopNodeTextResult::Ok, {-5, 6, 7}}, // ids keep their sign
        {"12 x 13", LoopNodeTextResult::BadCharacter, {}},
        {"12.5", LoopNodeTextResult::BadCharacter, {}},
        {"12-13", LoopNodeTextResult::BadCharacter, {}},
        {"-", LoopNodeTextResult::BadCharacter, {}},
        {"99999999999", LoopNodeTextResult::BadCharacter, {}},
    };
    for (const Case& c : cases) {
        // The vector starts with a 7 in it, so each call has to replace what was there: appending,
        // or leaving old ids standing after a refusal, would fail the comparison.
        std::vector<int> ids{7};
        EXPECT_EQ(postProcessor::ParseLoopNodeText(c.text, ids), c.result) << c.text;
        EXPECT_EQ(ids, c.ids) << c.text;
    }
}

TEST(LoopNodeText, AtMostOneHundredIds) {
    std::string text;
    // The comma left behind the 100 makes no id of its own; with 101 put after it, the second
    // parse meets one id too many.
    for (int i = 1; i <= 100; ++i)
        text += std::to_string(i) + ",";
    std::vector<int> ids;
    ASSERT_EQ(postProcessor::ParseLoopNodeText(text, ids), LoopNodeTextResult::Ok);
    EXPECT_EQ(ids.size(), 100u);
    text += "101";
    EXPECT_EQ(postProcessor::ParseLoopNodeText(text, ids), LoopNodeTextResult::TooMany);
    // The hundred ids of the parse before must be gone, not cut to the limit.
    EXPECT_TRUE(ids.empty());
    const int shown[] = {4, 5};
    // Each id is followed by CR LF, the last one too.
    EXPECT_EQ(postProcessor::LoopNodeText(shown, 2), "4\r\n5\r\n");
}
