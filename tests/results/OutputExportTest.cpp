/*
 * Checks the text saves and the xls export of output and motion results: their exact content, the
 * step ranges and sheet sizes they refuse, and the messages the user gets. OutputData and
 * MotionData build fixed results from formulas, nested as steps, sets, groups and components, and
 * the stored fixtures hold the figures of exactly these formulas, so the two must change together.
 * SaveToString runs a save into memory where only the text matters. Tests that need real files
 * work in a scratch folder and keep a RecordingPlatform alive during the save, then compare the
 * messages it collected.
 */
#include <gtest/gtest.h>

#include "platform/RecordingPlatform.h"
#include "results/MiniExcel.h"
#include "results/OutputExport.h"
#include "results/ResultFile.h"

#include "ScratchFolder.h"
#include "XlsReadBack.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace postProcessor;

namespace {

// The data the fixtures of tests/fixtures/results/export were computed from (by a separate
// script with its own formatting and a plain DFT): six output steps with a nodal-force set
// of groups 3, 0, -1, -2, -3 and a field-source set, and nine motion records.
CPostOutputData OutputData() {
    CPostOutputData data;
    for (int k = 0; k < 6; ++k) {
        CPostOutputStep step(10 * (k + 1), 0.1 * k);
        CPostOutputSet forces(kNodalForces);
        const int ids[] = {3, 0, -1, -2, -3};
        for (int g = 0; g < 5; ++g) {
            CPostOutputGroup group(ids[g]);
            for (int c = 0; c < 3; ++c) {
                // The terms in k * k and k % 2 keep the series from being straight lines, so the
                // spectra have content. For k = 1, g = 1, c = 0 the value is 2 * 1.5 * 2 + 0 + 0.1
                // * 2 * 1 = 6.2.
                CPostOutputComponent component((g + 1) * 1.5 * (k + 1) + 0.25 * c * k * k + 0.1 * (g + 1) * (k % 2),
                                               kNodalForces, c);
                // The first component is selected in every group and step; the second component of
                // group 0 only in step 0. A range that starts at step 0 therefore begins with one
                // selected component more than a range that starts at step 1.
                component.m_selected = c == 0 || (k == 0 && g == 1 && c == 1);
                group.m_components.push_back(component);
            }
            forces.m_groups.push_back(group);
        }
        CPostOutputSet sources(kFieldSources);
        CPostOutputGroup source(2);
        for (int c = 0; c < 3; ++c) {
            CPostOutputComponent component(-2.0e-3 * (k + 1) * (c + 1) + 1e-4 * k * k * k, kFieldSources, c);
            // Only the third component is selected, which gives the saves one field-source column
            // behind the force columns.
            component.m_selected = c == 2;
            source.m_components.push_back(component);
        }
        sources.m_groups.push_back(source);
        // The order matters to the tests that damage the data: they take the field sources off the
        // back and reach the forces as set 0.
        step.m_sets = {forces, sources};
        data.m_steps.push_back(step);
    }
    return data;
}

CPostMotionData MotionData() {
    CPostMotionData data;
    for (int k = 0; k < 9; ++k) {
        CPostOutputStep step(k, 0.05 * k);
        CPostOutputSet set(kMotion);
        CPostOutputGroup group(1);
        // For k = 4 the three values are 0.16, 0.08 and 100 - 12 + 0.5 = 88.5.
        const double values[] = {0.01 * k * k, 0.02 * k + 0.001 * (k % 2), 100 - 3 * k + 0.5 * (k % 3)};
        for (int c = 0; c < 3; ++c) {
            CPostOutputComponent component(values[c], kMotion, c);
            component.m_selected = 1;
            group.m_components.push_back(component);
        }
        set.m_groups.push_back(group);
        step.m_sets.push_back(set);
        data.m_steps.push_back(step);
    }
    return data;
}

std::string Fixture(const std::string& name) { return ReadFileBytes(std::string(TOLV_FIXTURES) + "/results/export/" + name); }

// Works for both kinds of result, since SaveSelection takes either. The range is given as step
// indexes from 0, with the last one included.
template <typename Data>
std::string SaveToString(const Data& data, int first, int last, int code) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    EXPECT_TRUE(SaveSelection(data, first, last, code, f));
    // The buffer and its size are only settled once a memory stream is flushed or closed, so the
    // close comes before the string is made. SaveSelection leaves the stream open for its caller,
    // and the buffer has to be freed here.
    std::fclose(f);
    std::string s(buf, size);
    std::free(buf);
    return s;
}

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Numbers keep the "C" notation under a comma-decimal locale.
class CommaLocale {
public:
    CommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        // The string returned by setlocale may be overwritten by the next call, so it is copied
        // before the locale is changed.
        saved_ = old ? old : "C";
        // Where the German locale is not installed the call returns null and the locale stays as
        // it was; the test then still compares the fixtures, but without a decimal comma in force.
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
    bool active_ = false;
};

TEST(OutputExport, SavesMatchTheirFixtures) {
    const CPostOutputData output = OutputData();
    const CPostMotionData motion = MotionData();
    // Stays in force to the end of the test, so every save below runs under it. The fixtures are
    // compared byte for byte, and a decimal comma in any number would show.
    CommaLocale comma;
    struct Case {
        bool motion;
        int first, last, code;
        const char* fixture;
    } cases[] = {
        {false, 0, 5, kSaveTimeCsv, "output_time.csv"},
        {false, 0, 5, kSaveTimeTsv, "output_time.tsv"},
        {false, 0, 5, 7, "output_time.tsv"}, // any other code is the time TSV
        {false, 1, 5, kSaveTimeCsv, "output_time_from1.csv"}, // labels of the range's first step
        {false, 0, 5, kSaveSpectrumCsv, "output_spectrum.csv"},
        {false, 0, 5, kSaveSpectrumTsv, "output_spectrum.tsv"},
        {true, 0, 8, kSaveTimeCsv, "motion_time.csv"},
        {true, 0, 8, kSaveTimeTsv, "motion_time.tsv"},
        {true, 0, 8, kSaveSpectrumCsv, "motion_spectrum.csv"},
        {true, 0, 8, kSaveSpectrumTsv, "motion_spectrum.tsv"},
    };
    for (const Case& c : cases) {
        const std::string got = c.motion ? SaveToString(motion, c.first, c.last, c.code)
                                         : SaveToString(output, c.first, c.last, c.code);
        EXPECT_EQ(got, Fixture(c.fixture)) << c.fixture;
    }
}

TEST(OutputExport, SpectrumRowCounts) {
    // Series of n steps over 1 s; rows = min(n / 2, harmonic setting or 50).
    auto series = [](int n, int count) {
        CPostMotionData data;
        data.m_spectrumCount = count;
        for (int k = 0; k < n; ++k) {
            // The n steps run from 0 to 1 s inclusive, 1 / (n - 1) apart. A single step would
            // divide by zero, so the divisor is then 1 and its time 0.
            CPostOutputStep step(k, 1.0 * k / (n - 1 > 0 ? n - 1 : 1));
            CPostOutputSet set(kMotion);
            CPostOutputGroup group(1);
            CPostOutputComponent component(std::sin(0.3 * k), kMotion, 0);
            component.m_selected = 1;
            group.m_components.push_back(component);
            set.m_groups.push_back(group);
            step.m_sets.push_back(set);
            data.m_steps.push_back(step);
        }
        return data;
    };
    // 201 steps allow 100 rows: a setting of 80 or 7 lowers that, and a setting of 0 means the 50.
    // 11 steps allow 5 rows, and a single step allows none, which leaves the header alone.
    struct Case {
        int steps, count, rows;
    } cases[] = {{11, 0, 5}, {201, 0, 50}, {201, 80, 80}, {201, 7, 7}, {2, 0, 1}, {1, 0, 0}};
    for (const Case& c : cases) {
        const std::string csv = SaveToString(series(c.steps, c.count), 0, c.steps - 1, kSaveSpectrumCsv);
        EXPECT_EQ(Lines(csv), 1 + c.rows) << c.steps << " steps, count " << c.count;
    }
    // 11 steps over 1 s: the period is 1.1 s, so the second row is at 0.909091 Hz.
    const std::string csv = SaveToString(series(11, 0), 0, 10, kSaveSpectrumCsv);
    // The line feed in the search text ties the frequency to the start of a row, so the same
    // digits in a value column do not match.
    EXPECT_NE(csv.find("\n0.909091, "), std::string::npos) << csv;
}

TEST(OutputExport, StepsOfAnotherShapeLeaveEmptyFields) {
    CPostOutputData data = OutputData();
    data.m_steps[2].m_sets.pop_back();                           // no field-source set
    data.m_steps[3].m_sets[0].m_groups[4].m_components.clear(); // rotor 2 without values
    const std::string csv = SaveToString(data, 0, 5, kSaveTimeCsv);
    // One header line and six steps: a step with missing parts keeps its row.
    ASSERT_EQ(Lines(csv), 7);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(csv.substr(start, end - start));
    EXPECT_EQ(lines[3].substr(lines[3].size() - 6), "01, , ") << lines[3];
    // Here the gap lies inside the row: the empty group comes before the field source, whose value
    // must stay in its own column instead of moving up.
    EXPECT_NE(lines[4].find("e+01, , "), std::string::npos) << lines[4];
    // The spectrum takes the missing values as 0 and still writes every row.
    EXPECT_EQ(Lines(SaveToString(data, 0, 5, kSaveSpectrumTsv)), 4);
}

TEST(OutputExport, FilesReportNoDataOpenAndWriteFailures) {
    ScratchDir dir;
    platform::RecordingPlatform rec;
    const CPostOutputData empty;
    const auto xls = dir / "out.xls";
    EXPECT_FALSE(ExportXls(empty, xls));
    EXPECT_EQ(rec.LastText(), kNoOutputToExportText);
    EXPECT_FALSE(std::filesystem::exists(xls));

    CPostMotionData shapeless;
    shapeless.m_steps.emplace_back(0, 0.0); // a step without a set
    EXPECT_FALSE(SaveSelectionToFile(shapeless, 0, 0, kSaveTimeCsv, dir / "m.csv"));
    EXPECT_EQ(rec.LastText(), kNoResultsToSaveText);
    EXPECT_FALSE(std::filesystem::exists(dir / "m.csv"));

    const CPostOutputData data = OutputData();
    // The data has steps 0 to 5, so the range is refused as a whole and not cut to the steps there
    // are.
    EXPECT_FALSE(SaveSelectionToFile(data, 0, 9, kSaveTimeCsv, dir / "range.csv")); // past the last step
    EXPECT_FALSE(std::filesystem::exists(dir / "range.csv"));

    // Every writer of result files: a folder that is not there is said as such, a write that
    // fails (a full disk, or the writer giving up) names the file and leaves nothing behind.
    const CPostMotionData motion = MotionData();
    // A line this short normally stays in the stream's buffer, so fputs succeeds even on a full
    // device. The failure then appears only when the stream is flushed or closed, and
    // WriteResultFile has to notice it there.
    const std::function<bool(std::FILE*)> writeLine = [](std::FILE* f) { return std::fputs("1 2\n", f) >= 0; };
    struct Writer {
        const char* name;
        std::function<bool(const std::filesystem::path&)> write;
    };
    const Writer writers[] = {
        {"output csv", [&](const auto& p) { return SaveSelectionToFile(data, 0, 5, kSaveTimeCsv, p); }},
        {"output spectrum tsv", [&](const auto& p) { return SaveSelectionToFile(data, 0, 5, kSaveSpectrumTsv, p); }},
        {"motion csv", [&](const auto& p) { return SaveSelectionToFile(motion, 0, 8, kSaveTimeCsv, p); }},
        {"output xls", [&](const auto& p) { return ExportXls(data, p); }},
        {"result file", [&](const auto& p) { return WriteResultFile(p, true, writeLine); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(w.write(dir / "missing" / "a.out"));
        EXPECT_EQ(rec.LastText(), kCouldNotOpenOutputText);
        // The device exists on Linux but not on every system, so this half of the check runs only
        // where it is found.
        if (std::filesystem::exists("/dev/full")) {
            // Messages pile up in the recorder; clearing them lets the comparison below demand
            // exactly one.
            rec.messages.clear();
            EXPECT_FALSE(w.write("/dev/full"));
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{std::string(kCouldNotWriteOutputText) + "/dev/full"});
        }
    }
    rec.messages.clear();
    // The writer itself gives up here, although the file could be opened and written.
    EXPECT_FALSE(WriteResultFile(dir / "given_up.csv", true, [](std::FILE*) { return false; }));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{std::string(kCouldNotWriteOutputText) + (dir / "given_up.csv").string()});
    EXPECT_FALSE(std::filesystem::exists(dir / "given_up.csv"));
    EXPECT_TRUE(WriteResultFile(dir / "written.csv", true, writeLine));
    EXPECT_EQ(ReadFileBytes(dir / "written.csv"), "1 2\n");

    // The recorder still holds earlier messages, so a silent success is seen from the count
    // staying the same.
    const size_t shown = rec.messages.size();
    EXPECT_TRUE(SaveSelectionToFile(data, 0, 5, kSaveTimeCsv, dir / "good.csv"));
    EXPECT_EQ(ReadFileBytes(dir / "good.csv"), Fixture("output_time.csv"));
    EXPECT_EQ(rec.messages.size(), shown);
}

// Every save of either kind of result refuses a step range that is not within the steps and
// in order: to a stream nothing is written, to a file the user is told and no file is made.
TEST(OutputExport, EverySaveRefusesAStepRangeOutsideTheSteps) {
    ScratchDir dir;
    // A generic lambda, because output and motion data are different types; the ranges are built
    // from each one's own step count, 6 and 9.
    const auto check = [&](const auto& data, const char* kind) {
        const int n = static_cast<int>(data.m_steps.size());
        const struct {
            const char* name;
            int first, last;
            bool saved;
        } ranges[] = {
            {"first before the first step", -1, 2, false},
            {"first after last", 3, 2, false},
            {"first just after last", n - 1, n - 2, false},
            {"last past the last step", 0, n, false},
            {"both past the last step", n, n, false},
            {"one step", 2, 2, true},
            {"all steps", 0, n - 1, true},
        };
        for (int code : {kSaveTimeTsv, kSaveTimeCsv, kSaveSpectrumCsv, kSaveSpectrumTsv}) {
            for (const auto& r : ranges) {
                SCOPED_TRACE(std::string(kind) + " code " + std::to_string(code) + ": " + r.name);
                // A new recorder for each range: its list holds only what the two saves of this
                // round said.
                platform::RecordingPlatform rec;
                char* buf = nullptr;
                size_t size = 0;
                std::FILE* f = open_memstream(&buf, &size);
                EXPECT_EQ(SaveSelection(data, r.first, r.last, code, f), r.saved);
                // The size is not valid before the stream is closed.
                std::fclose(f);
                // One step saved as a spectrum has no rows, yet its header is written, so the size
                // is above zero for that range too.
                EXPECT_EQ(size > 0, r.saved);
                std::free(buf);
                const auto path = dir / "range.out";
                // All rounds share one path. A file left by an earlier round would make the
                // existence check below pass or fail for the wrong reason.
                std::filesystem::remove(path);
                EXPECT_EQ(SaveSelectionToFile(data, r.first, r.last, code, path), r.saved);
                EXPECT_EQ(std::filesystem::exists(path), r.saved);
                if (r.saved)
                    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
                else
                    EXPECT_EQ(rec.Texts(), std::vector<std::string>{kNoResultsToSaveText});
            }
        }
    };
    check(OutputData(), "output");
    check(MotionData(), "motion");
}

TEST(OutputExport, AReadOnlyFileIsReplacedOnlyWhenTheUserSaysSo) {
    ScratchDir dir;
    const CPostOutputData data = OutputData();
    for (bool xls : {false, true})
        for (int answer : {platform::IDNO, platform::IDYES}) {
            SCOPED_TRACE(std::string(xls ? "xls" : "csv") + (answer == platform::IDYES ? ", yes" : ", no"));
            platform::RecordingPlatform rec;
            // The answer the recorder gives when the save asks its question.
            rec.answers = {answer};
            const auto path = dir / (xls ? "kept.xls" : "kept.csv");
            // The round answered with no leaves a read-only file behind, which could not be opened
            // for writing again. Removing it depends on the folder's permissions, not on those of
            // the file.
            std::filesystem::remove(path);
            { std::ofstream(path) << "earlier"; }
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
            const bool saved = xls ? ExportXls(data, path) : SaveSelectionToFile(data, 0, 5, kSaveTimeCsv, path);
            EXPECT_EQ(saved, answer == platform::IDYES);
            // The question is the only message: a refusal by the user is not reported as a failure
            // as well.
            ASSERT_EQ(rec.messages.size(), 1u);
            EXPECT_EQ(rec.LastText(), "The file " + path.string() + " is read-only.\nReplace it?");
            // The old content must still be there after no and must be gone after yes; one
            // comparison covers both.
            EXPECT_EQ(ReadFileBytes(path) == "earlier", answer == platform::IDNO);
        }
}

// A sheet at the format's limits is written; one row or column more is refused with its own
// message before any file is touched, so a file there before stays as it was.
TEST(OutputExport, XlsExportAtAndBeyondTheFormatsLimits) {
    using miniexcel::kMaxColumns;
    using miniexcel::kMaxRows;
    // The sheet has a header row, and the step number and time before the components.
    const struct {
        // With the header, kMaxRows - 1 steps fill exactly kMaxRows rows; with the two leading
        // columns, kMaxColumns - 2 components fill exactly kMaxColumns columns. The other two
        // cases go one beyond.
        const char* name;
        unsigned steps, components;
        bool fits;
    } cases[] = {
        {"rows at the limit", kMaxRows - 1, 1, true},
        {"one row too many", kMaxRows, 1, false},
        {"columns at the limit", 2, kMaxColumns - 2, true},
        {"one column too many", 2, kMaxColumns - 1, false},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPostOutputData data;
        CPostOutputGroup group(0);
        // The component index repeats from 0 to 5, the six force components, so every column has a
        // label however many there are.
        for (unsigned k = 0; k < c.components; ++k)
            group.m_components.emplace_back(1.0 * k, kJxBForces, static_cast<int>(k % 6));
        CPostOutputSet set(kJxBForces);
        set.m_groups.push_back(group);
        for (unsigned s = 0; s < c.steps; ++s) {
            data.m_steps.emplace_back(static_cast<int>(s + 1), 0.1 * s);
            data.m_steps.back().m_sets.push_back(set);
        }
        const auto path = dir / "limits.xls";
        { std::ofstream(path) << "earlier"; }
        // Declared after the file is written and before the export, so that it records the export
        // alone.
        platform::RecordingPlatform rec;
        EXPECT_EQ(ExportXls(data, path), c.fits);
        if (c.fits) {
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
            EXPECT_NE(ReadFileBytes(path), "earlier");
        } else {
            // The refusal gives this one message, and no message about opening or writing the file
            // besides.
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{kTooLargeForXlsText});
            EXPECT_EQ(ReadFileBytes(path), "earlier");
        }
    }
}

TEST(OutputExport, XlsSheetOfEveryColumn) {
    // 3 steps, each with 2 sets of one group holding 6 and 1 components: 4 rows, 9 columns.
    CPostOutputData data;
    for (int k = 0; k < 3; ++k) {
        CPostOutputStep step(k + 1, 0.5 * k);
        CPostOutputSet forces(kJxBForces), flux(kFieldSources);
        CPostOutputGroup total(0), source(4);
        // The value tells step and column apart: component 3 of the second step is 10 + 3 = 13, so
        // a swapped cell shows up in the dump.
        for (int c = 0; c < 6; ++c)
            total.m_components.emplace_back(k * 10.0 + c, kJxBForces, c);
        // For k = 0 the product is a negative zero, which is why the dump below expects -0.0 in
        // the first data row.
        source.m_components.emplace_back(-0.25 * k, kFieldSources, 2);
        forces.m_groups.push_back(total);
        flux.m_groups.push_back(source);
        step.m_sets = {forces, flux};
        data.m_steps.push_back(step);
    }
    data.m_steps[2].m_sets.pop_back(); // a ragged last step leaves its cell empty

    miniexcel::excelSheet sheet;
    // The sheet is filled directly first, so its size and cell attributes are checked even where
    // the reader used further down is not installed.
    ASSERT_TRUE(FillOutputSheet(data, sheet));
    EXPECT_EQ(sheet.RowCount(), 4u);
    EXPECT_EQ(sheet.ColumnCount(), 9u);
    // The first component's header cell carries font index 3 in the upper two bits and format
    // index 3 in the lower six: 3 * 64 + 3 = 195, or 0xC3.
    EXPECT_EQ(sheet.Cell(0, 2).m_attributes[1], 0xC3);

    ScratchDir dir;
    platform::RecordingPlatform rec;
    ASSERT_TRUE(ExportXls(data, dir / "output.xls"));
    EXPECT_TRUE(rec.messages.empty());
    const auto dump = XlrdDump(dir / "output.xls");
    if (!dump)
        GTEST_SKIP() << "python3-xlrd is not installed";
    // One line for each filled cell: row, column, kind and value. Row 3 stops at column 7 because
    // the last step has no field-source set. The bytes CE A6 are the capital phi in UTF-8.
    const std::string expected =
        "0\t0\ttext\tStep. no.\n0\t1\ttext\tTime step\n0\t2\ttext\tFx [N] : Total\n0\t3\ttext\tFy [N] : Total\n"
        "0\t4\ttext\tFz [N] : Total\n0\t5\ttext\tMx [Nm] : Total\n0\t6\ttext\tMy [Nm] : Total\n"
        "0\t7\ttext\tMz [Nm] : Total\n0\t8\ttext\t\xCE\xA6 [Wb] : Mat. 4\n"
        "1\t0\tnumber\t1.0\n1\t1\tnumber\t0.0\n1\t2\tnumber\t0.0\n1\t3\tnumber\t1.0\n1\t4\tnumber\t2.0\n"
        "1\t5\tnumber\t3.0\n1\t6\tnumber\t4.0\n1\t7\tnumber\t5.0\n1\t8\tnumber\t-0.0\n"
        "2\t0\tnumber\t2.0\n2\t1\tnumber\t0.5\n2\t2\tnumber\t10.0\n2\t3\tnumber\t11.0\n2\t4\tnumber\t12.0\n"
        "2\t5\tnumber\t13.0\n2\t6\tnumber\t14.0\n2\t7\tnumber\t15.0\n2\t8\tnumber\t-0.25\n"
        "3\t0\tnumber\t3.0\n3\t1\tnumber\t1.0\n3\t2\tnumber\t20.0\n3\t3\tnumber\t21.0\n3\t4\tnumber\t22.0\n"
        "3\t5\tnumber\t23.0\n3\t6\tnumber\t24.0\n3\t7\tnumber\t25.0\n";
    EXPECT_EQ(*dump, expected);
}

} // namespace
