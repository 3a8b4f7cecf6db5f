/*
 * Under a locale with a decimal comma, writes a request section and reads it back, then loads a
 * post file, an output file and a motion file. The expected values have fractions, so a parser
 * that stopped at the point would give a wrong number. The locale belongs to the whole process, so
 * a guard restores it at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "PostMeshFixture.h"
#include "platform/RecordingPlatform.h"
#include "results/NUBRAPostReader.h"
#include "results/OutputReader.h"
#include "results/PostOutput.h"

// Results are written and read with "." whatever the user's locale: the request section,
// a post file and the 'output' and 'motion' files under a comma-decimal locale.
TEST(CommaLocale, ResultFilesReadAndWriteTheSame) {
    struct LocaleGuard {
        // The name is copied because a later setlocale call may overwrite the string returned. The
        // guard exists before the switch, so the skip below restores the locale too.
        std::string saved = std::setlocale(LC_ALL, nullptr);
        ~LocaleGuard() { std::setlocale(LC_ALL, saved.c_str()); }
    } guard;
    // Systems spell this locale in two ways. A failed call returns null and changes nothing, so
    // the second spelling can simply be tried next.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    platform::RecordingPlatform rec;

    postProcessor::CPostOutput request;
    request.m_ironLossKind = 1;
    request.m_ironLossAlpha = 1.5;
    request.m_coilForceFile = 1;
    CPoints p;
    p.m_x = 0.25;
    request.m_integPoints = {p};
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(request.WriteSection(f, {}, {}), 1);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    // The text is checked as well as the values, since a writer and a reader that both used commas
    // would still agree with each other.
    EXPECT_NE(text.find("          0.25              0              0\n"), std::string::npos);
    EXPECT_NE(text.find("           1.5"), std::string::npos);
    std::rewind(f);
    postProcessor::CPostOutput back;
    ASSERT_EQ(back.ReadSection(f), 1);
    std::fclose(f);
    EXPECT_DOUBLE_EQ(back.m_integPoints.at(0).m_x, 0.25);
    EXPECT_DOUBLE_EQ(back.m_ironLossAlpha, 1.5);

    TestPostMesh mesh = TestPostMesh::Gapped();
    postProcessor::CPostData data;
    data.SetMesh(mesh.View());
    {
        UniqueFile post = OpenRead(ResultFixture("Magnetic.nbl"));
        parsers::CNUBRAPostReader reader;
        ASSERT_EQ(reader.ReadPostData(&data, post.get(), "Magnetic.nbl"), 1);
    }
    EXPECT_NEAR(data.GetValue(2, 1, 0), 0.15, 1e-7);
    EXPECT_DOUBLE_EQ(data.m_steps[1].m_time, 0.01);

    postProcessor::CPostOutputData output;
    postProcessor::CConvergenceData convergence;
    {
        UniqueFile out = OpenRead(ResultFixture("output"));
        parsers::COutputReader reader;
        ASSERT_EQ(reader.ReadOutputFile(&output, &convergence, out.get()), 1);
    }
    EXPECT_DOUBLE_EQ(output.m_steps.at(0).m_time, 1.0e-3);
    EXPECT_DOUBLE_EQ(output.m_steps[0].m_sets.at(2).m_groups.at(0).m_components.at(0).m_value, 10.5);

    postProcessor::CPostMotionData motion;
    {
        UniqueFile mot = OpenRead(ResultFixture("motion"));
        parsers::CMotionReader reader;
        ASSERT_EQ(reader.ReadMotionFile(&motion, mot.get()), 1);
    }
    EXPECT_DOUBLE_EQ(motion.m_steps.at(1).m_time, 0.001);
    EXPECT_DOUBLE_EQ(motion.m_steps[2].m_sets[0].m_groups[0].m_components.at(2).m_value, 6.5);
    // The recorder was installed before the first read, so a message box from a reader would have
    // been kept here.
    EXPECT_TRUE(rec.messages.empty());
}
