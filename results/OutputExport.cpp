/*
 * Turns stored output and motion results into delimited text or an XLS sheet. The public overloads
 * only pair a data type's steps with one of the text layouts; WriteTime and WriteSpectrum do the
 * work for both types. The columns are settled once, from the first step of the range, and the
 * other steps are then looked up by position, so each row keeps the same columns even where a step
 * has another shape. The file functions check the data first, then ask about replacing the file,
 * open it, write, and hand the writer's answer to Commit.
 */
#include "results/OutputExport.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "platform/Platform.h"
#include "results/MiniExcel.h"
#include "results/AmplitudeSpectrum.h"
#include "results/ResultPrinter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace postProcessor {

namespace {

using Steps = std::vector<CPostOutputStep>;

// Words after a column's quantity by its group id: an item number, the total, the stator,
// the first rotor, a further rotor (its number -id - 1).
struct SuffixStyle {
    // Suffix passes a number to whichever of the five is chosen; the texts without %d ignore it.
    const char* item;
    const char* total;
    const char* stator;
    const char* rotor;
    const char* rotorN;
};

// The styles differ only in the blanks around the colon and at the end. These go into the header
// line as they stand, so changing one renames columns in the saved files.
constexpr SuffixStyle kColon = {": Mat. %d", ": Total", ": Stator", ": Rotor", ": Rotor %d"};
constexpr SuffixStyle kColonBlank = {": Mat. %d ", ": Total ", ": Stator ", ": Rotor ", ": Rotor %d "};
constexpr SuffixStyle kBlankColon = {" : Mat. %d", " : Total", " : Stator", " : Rotor", " : Rotor %d"};
// The motion spectra name every group but an item the total; motion groups are always items.
constexpr SuffixStyle kMotionSpectrumCsv = {" : Mat. %d ", " : Total ", " : Total ", " : Total ", " : Total "};
constexpr SuffixStyle kMotionSpectrumTsv = {" : Mat. %d", " : Total", " : Total", " : Total", " : Total"};

// One text layout. Every format carries its own separator, so the writers add none, and each line
// ends with a separator before its line end.
struct SaveTexts {
    const char* firstHeader;
    const char* columnFormat; // "%s%s" and a separator: the label and its suffix
    // In a time series this also formats the time in the first column.
    const char* valueFormat;
    // Null in the time layouts, which WriteTime never reads; a layout given to WriteSpectrum must
    // have it.
    const char* frequencyFormat;
    // Only the separator, so that the values behind the gap stay under their own headers.
    const char* emptyField; // a value missing from a step of another shape
    SuffixStyle suffix;
};

constexpr SaveTexts kOutputTimeCsv = {"TimeStep, ", "%s%s, ", "%17.9e, ", nullptr, ", ", kColon};
constexpr SaveTexts kOutputTimeTsv = {"TimeStep\t", "%s%s\t", "%17.9e\t", nullptr, "\t", kColon};
// The frequency has six decimals, so frequencies closer than that print alike; the output spectra
// have one digit less in their values than the motion spectra.
constexpr SaveTexts kOutputSpectrumCsv = {"Frequency [Hz], ", "%s%s, ", "%16.8e, ", "%lf, ", ", ", kBlankColon};
constexpr SaveTexts kOutputSpectrumTsv = {"Frequency [Hz]\t", "%s%s\t", "%16.8e\t", "%lf\t", "\t", kBlankColon};
constexpr SaveTexts kMotionTimeCsv = {"TimeStep, ", "%s%s, ", "%17.9e, ", nullptr, ", ", kColonBlank};
constexpr SaveTexts kMotionTimeTsv = {"TimeStep\t", "%s%s\t", "%17.9e\t", nullptr, "\t", kColon};
constexpr SaveTexts kMotionSpectrumCsvTexts = {"Frequency [Hz], ", "%s%s, ", "%17.9e, ", "%lf, ", ", ",
                                               kMotionSpectrumCsv};
constexpr SaveTexts kMotionSpectrumTsvTexts = {"Frequency [Hz]\t", "%s%s\t", "%17.9e\t", "%lf\t", "\t",
                                               kMotionSpectrumTsv};

using Printer = CResultPrinter;

// With kColon, id 4 gives ": Mat. 4", 0 gives ": Total", -1 ": Stator", -2 ": Rotor" and -3 ":
// Rotor 2".
std::string Suffix(const SuffixStyle& style, int id) {
    const char* format = id > 0 ? style.item : id == 0 ? style.total : id == -1 ? style.stator : id == -2 ? style.rotor : style.rotorN;
    const int number = id > 0 ? id : OutputRotorNumber(id);
    char buf[64];
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

// Indices rather than pointers, because a place found in one step is looked up in all the others.
struct Position {
    size_t set, group, component;
};

struct Column {
    Position at;
    std::string label;
    std::string suffix;
};

// Null when the step has no such place; each index is checked before the next level is touched.
// Ids and kinds are not compared, so the steps are expected to list their sets and groups in the
// same order. The pointer leads into the step and lasts only while its vectors are unchanged.
const CPostOutputComponent* At(const CPostOutputStep& step, const Position& p) {
    if (p.set >= step.m_sets.size())
        return nullptr;
    const auto& groups = step.m_sets[p.set].m_groups;
    if (p.group >= groups.size())
        return nullptr;
    const auto& components = groups[p.group].m_components;
    return p.component < components.size() ? &components[p.component] : nullptr;
}

// Only the first entry of each level is looked at; the order of the tests keeps each [0] off an
// empty vector.
bool Shape(const Steps& steps) {
    return !steps.empty() && !steps[0].m_sets.empty() && !steps[0].m_sets[0].m_groups.empty() &&
           !steps[0].m_sets[0].m_groups[0].m_components.empty();
}

// The first two tests make last non-negative before the cast. With 5 steps, 0 to 4 fits and 0 to 5
// does not.
bool RangeFits(const Steps& steps, int first, int last) {
    return first >= 0 && first <= last && static_cast<size_t>(last) < steps.size();
}

// Every component of a step, set by set, group by group, component by component.
std::vector<Column> Columns(const CPostOutputStep& step, const SuffixStyle& style, bool selectedOnly) {
    std::vector<Column> columns;
    for (size_t s = 0; s < step.m_sets.size(); ++s) {
        const auto& groups = step.m_sets[s].m_groups;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& components = groups[g].m_components;
            for (size_t c = 0; c < components.size(); ++c) {
                const auto& component = components[c];
                // Only the value 1 counts as selected.
                if (selectedOnly && component.m_selected != 1)
                    continue;
                columns.push_back({{s, g, c}, OutputQuantityLabel(component.m_kind, component.m_column),
                                   Suffix(style, groups[g].m_id)});
            }
        }
    }
    return columns;
}

void Header(Printer& out, const SaveTexts& texts, const std::vector<Column>& columns) {
    out.Text(texts.firstHeader);
    for (const auto& column : columns)
        out(texts.columnFormat, column.label.c_str(), column.suffix.c_str());
    out.Text("\n");
}

// Answers false before anything is written when the steps, the range or the stream do not serve.
// With nothing selected, the rows hold the time alone.
bool WriteTime(const Steps& steps, int first, int last, std::FILE* stream, const SaveTexts& texts) {
    if (!Shape(steps) || !RangeFits(steps, first, last) || !stream)
        return false;
    // Under a locale with a decimal comma, 1.5 would print as "1,5" and split a CSV field in two.
    ScopedCNumericLocale cLocale;
    Printer out(stream);
    // Components that only later steps have get no column.
    const auto columns = Columns(steps[static_cast<size_t>(first)], texts.suffix, true);
    Header(out, texts, columns);
    for (int s = first; s <= last; ++s) {
        const auto& step = steps[static_cast<size_t>(s)];
        out(texts.valueFormat, step.m_time);
        for (const auto& column : columns) {
            if (const auto* component = At(step, column.at))
                out(texts.valueFormat, component->m_value);
            else
                out.Text(texts.emptyField);
        }
        out.Text("\n");
    }
    // Single writes are not tested in the loop; the printer answers for all of them here.
    return out.Ok();
}

bool WriteSpectrum(const Steps& steps, int spectrumCount, int first, int last, std::FILE* stream,
                   const SaveTexts& texts) {
    if (!Shape(steps) || !RangeFits(steps, first, last) || !stream)
        return false;
    ScopedCNumericLocale cLocale;
    Printer out(stream);
    const auto columns = Columns(steps[static_cast<size_t>(first)], texts.suffix, true);
    Header(out, texts, columns);

    // One step has no spectrum: the header stands alone, and no period is taken.
    const int n = last - first + 1;
    // This also keeps last - first, the divisor below, from being 0.
    if (n < 2 || columns.empty())
        return out.Ok();
    // n samples span n - 1 intervals, so the period is the mean interval times n: 5 steps from 0
    // to 0.4 s give 0.4 * 5 / 4 = 0.5 s. Only the end times count, so the steps are taken as
    // evenly spaced.
    const double period = (steps[static_cast<size_t>(last)].m_time - steps[static_cast<size_t>(first)].m_time) * n /
                          (last - first);
    // Only the rows written are computed, with one plan for every column.
    const int rows = std::min(n / 2, spectrumCount ? spectrumCount : 50);
    // The header is already in the stream if this fails; the false answer tells the caller that
    // the text is incomplete.
    CAmplitudeTransform transform;
    if (!transform.Create(n))
        return false;
    // A spectrum count of 0 stands for 50 rows: 200 steps then give min(100, 50) = 50 rows, and 20
    // steps give 10. The max keeps a negative row count from becoming a huge vector size.
    std::vector<double> samples(static_cast<size_t>(n)), frequencies(static_cast<size_t>(std::max(rows, 1)), 0.0);
    // The transform runs column by column but the text goes out row by row, so all amplitudes are
    // held until the last column is done.
    std::vector<std::vector<double>> amplitudes(columns.size(), std::vector<double>(static_cast<size_t>(std::max(rows, 1)), 0.0));
    for (size_t c = 0; c < columns.size(); ++c) {
        // A value missing from a step of another shape counts as 0.
        for (int i = 0; i < n; ++i) {
            const auto* component = At(steps[static_cast<size_t>(first + i)], columns[c].at);
            samples[static_cast<size_t>(i)] = component ? component->m_value : 0.0;
        }
        transform.Amplitudes(samples.data(), amplitudes[c].data(), rows);
    }
    SpectrumFrequencies(period, frequencies.data(), rows);
    for (int l = 0; l < rows; ++l) {
        out(texts.frequencyFormat, frequencies[static_cast<size_t>(l)]);
        for (const auto& column : amplitudes)
            out(texts.valueFormat, column[static_cast<size_t>(l)]);
        out.Text("\n");
    }
    return out.Ok();
}

// The calls resolve by the type of data to the overloads declared in the header. kSaveTimeTsv has
// no case of its own and falls to the default with every unknown code.
template <typename Data>
bool Dispatch(const Data& data, int first, int last, int code, std::FILE* stream) {
    switch (code) {
    case kSaveTimeCsv: return WriteTimeCsv(data, first, last, stream);
    case kSaveSpectrumCsv: return WriteSpectrumCsv(data, first, last, stream);
    case kSaveSpectrumTsv: return WriteSpectrumTsv(data, first, last, stream);
    default: return WriteTimeTsv(data, first, last, stream);
    }
}

void ReportWriteFailure(const std::filesystem::path& path) {
    platform::MessageBox(std::string(kCouldNotWriteOutputText) + path.string(), platform::MB_ICONERROR);
}

// The checks come before the question and the opening, so a save with nothing to write neither
// asks nor touches a file.
template <typename Data>
bool SaveToFile(const Data& data, int first, int last, int code, const std::filesystem::path& path) {
    if (!HasResultShape(data) || !RangeFits(data.m_steps, first, last)) {
        platform::MessageBox(kNoResultsToSaveText, platform::MB_ICONWARNING);
        return false;
    }
    // A refusal here ends the save without a further message.
    if (!MayReplaceFile(path))
        return false;
    CAtomicFile file(path);
    if (!file) {
        platform::MessageBox(kCouldNotOpenOutputText, platform::MB_ICONWARNING);
        return false;
    }
    // Dispatch runs first, as the argument, so the whole text is written before Commit learns
    // whether it succeeded. A failed write and a failed commit end in the same message.
    if (!file.Commit(Dispatch(data, first, last, code, file.Get()))) {
        ReportWriteFailure(path);
        return false;
    }
    return true;
}

} // namespace

bool HasResultShape(const CPostOutputData& data) { return Shape(data.m_steps); }
bool HasResultShape(const CPostMotionData& data) { return Shape(data.m_steps); }

// Shows no message itself, unlike SaveSelectionToFile; the caller acts on the answer.
bool SaveSelection(const CPostOutputData& data, int first, int last, int code, std::FILE* stream) {
    return Dispatch(data, first, last, code, stream);
}
bool WriteTimeCsv(const CPostOutputData& data, int first, int last, std::FILE* stream) {
    return WriteTime(data.m_steps, first, last, stream, kOutputTimeCsv);
}
bool WriteTimeTsv(const CPostOutputData& data, int first, int last, std::FILE* stream) {
    return WriteTime(data.m_steps, first, last, stream, kOutputTimeTsv);
}
bool WriteSpectrumCsv(const CPostOutputData& data, int first, int last, std::FILE* stream) {
    return WriteSpectrum(data.m_steps, data.m_spectrumCount, first, last, stream, kOutputSpectrumCsv);
}
bool WriteSpectrumTsv(const CPostOutputData& data, int first, int last, std::FILE* stream) {
    return WriteSpectrum(data.m_steps, data.m_spectrumCount, first, last, stream, kOutputSpectrumTsv);
}

// The motion overloads take the same path as the output ones and differ only in their layouts.
bool SaveSelection(const CPostMotionData& data, int first, int last, int code, std::FILE* stream) {
    return Dispatch(data, first, last, code, stream);
}
bool WriteTimeCsv(const CPostMotionData& data, int first, int last, std::FILE* stream) {
    return WriteTime(data.m_steps, first, last, stream, kMotionTimeCsv);
}
bool WriteTimeTsv(const CPostMotionData& data, int first, int last, std::FILE* stream) {
    return WriteTime(data.m_steps, first, last, stream, kMotionTimeTsv);
}
bool WriteSpectrumCsv(const CPostMotionData& data, int first, int last, std::FILE* stream) {
    return WriteSpectrum(data.m_steps, data.m_spectrumCount, first, last, stream, kMotionSpectrumCsvTexts);
}
bool WriteSpectrumTsv(const CPostMotionData& data, int first, int last, std::FILE* stream) {
    return WriteSpectrum(data.m_steps, data.m_spectrumCount, first, last, stream, kMotionSpectrumTsvTexts);
}

bool SaveSelectionToFile(const CPostOutputData& data, int first, int last, int code,
                         const std::filesystem::path& path) {
    return SaveToFile(data, first, last, code, path);
}
bool SaveSelectionToFile(const CPostMotionData& data, int first, int last, int code,
                         const std::filesystem::path& path) {
    return SaveToFile(data, first, last, code, path);
}

// Takes every component, selected or not, and all steps; the columns come from step 0.
bool FillOutputSheet(const CPostOutputData& data, miniexcel::excelSheet& sheet) {
    if (!Shape(data.m_steps))
        return false;
    sheet.Cell(0, 0).SetText("Step. no.");
    sheet.Cell(0, 1).SetText("Time step");
    const auto columns = Columns(data.m_steps[0], kBlankColon, false);
    for (size_t c = 0; c < columns.size(); ++c) {
        // Columns 0 and 1 hold the step number and the time, so component c stands in column c +
        // 2.
        auto& cell = sheet.Cell(0, static_cast<unsigned>(c + 2));
        cell.SetFontIndex(3);
        cell.SetFormatIndex(3);
        cell.SetText(columns[c].label + columns[c].suffix);
    }
    for (size_t s = 0; s < data.m_steps.size(); ++s) {
        const auto& step = data.m_steps[s];
        const auto row = static_cast<unsigned>(s + 1);
        sheet.Cell(row, 0).SetNumber(step.m_stepNumber);
        sheet.Cell(row, 1).SetNumber(step.m_time);
        // Where a step lacks a component its cell is not set, whereas the spectrum counts such a
        // value as 0.
        for (size_t c = 0; c < columns.size(); ++c)
            if (const auto* component = At(step, columns[c].at))
                sheet.Cell(row, static_cast<unsigned>(c + 2)).SetNumber(component->m_value);
    }
    return true;
}

// The sheet is built whole in memory first, so an empty or oversized one is turned down before any
// file is opened.
bool ExportXls(const CPostOutputData& data, const std::filesystem::path& path) {
    miniexcel::excelSheet sheet;
    if (!FillOutputSheet(data, sheet)) {
        platform::MessageBox(kNoOutputToExportText, platform::MB_ICONWARNING);
        return false;
    }
    if (!sheet.FitsLimits()) {
        platform::MessageBox(kTooLargeForXlsText, platform::MB_ICONWARNING);
        return false;
    }
    if (!MayReplaceFile(path))
        return false;
    CAtomicFile file(path);
    if (!file) {
        platform::MessageBox(kCouldNotOpenOutputText, platform::MB_ICONWARNING);
        return false;
    }
    // The records are written before Commit is entered, and their result decides what it is told.
    if (!file.Commit(sheet.WriteRecords(file.Get()))) {
        ReportWriteFailure(path);
        return false;
    }
    return true;
}

} // namespace postProcessor
