#include "results/IDEASPostReader.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "results/PostComponentTable.h"
#include "results/PostReadCommon.h"
#include "results/ReadProgress.h"

namespace parsers {

using postProcessor::CPostData;
using postProcessor::CPostStepData;

namespace {
constexpr int kFieldWidth = 13;

bool FieldBlank(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size())
        return true;
    return line.substr(start, width).find_first_not_of(" \t") == std::string_view::npos;
}

// Nothing but blanks from `start` on: the line holds no field behind the layout's.
bool BlankFrom(std::string_view line, std::size_t start) {
    return start >= line.size() || line.substr(start).find_first_not_of(" \t") == std::string_view::npos;
}

// The "-1" that opens and closes every dataset.
bool Delimiter(std::string_view line) {
    int value = 0;
    std::size_t pos = 0;
    return LineInt(line, pos, value) && value == -1 && LineEnds(line, pos);
}
} // namespace

void CIDEASPostReader::ClassifyFileName() { m_kind = postProcessor::ClassifyIdeasPostFileName(m_fileName); }

int CIDEASPostReader::ColumnCount(int kind, int location) {
    static const int counts[7][2] = {{5, 5}, {5, 4}, {4, 4}, {4, 4}, {4, 4}, {2, 2}, {4, 4}};
    if (kind < 0 || kind >= 7 || location < 0 || location > 1)
        return 0;
    return counts[kind][location];
}

int CIDEASPostReader::StepNumberFrom(const char* line) {
    if (postProcessor::PostLineBegins(line, "ELEM") || postProcessor::PostLineBegins(line, "HEAT"))
        return ++m_elementSteps;
    // "NODE", "DISP", and a deciding line the file leaves unnamed: a node step.
    return ++m_nodeSteps;
}

int CIDEASPostReader::ReadPostData(CPostData* data, std::FILE* file, const std::string& fileName) {
    platform::PumpPendingMessages();
    Attach(file);
    m_fileName = fileName;
    ClassifyFileName();
    m_cut = {};
    return postProcessor::ReadIntoStaging(data, m_fileName, m_cut, [&](CPostData& staging) { return ReadDatasets(staging); });
}

int CIDEASPostReader::ReadDatasets(CPostData& staging) {
    postProcessor::ReadProgress progress("Read step data:");
    // Datasets one after the other, each opened by a "-1" and its number: a delimiter or
    // number that is none would pass a dataset over.
    while (const char* line = ReadLine()) {
        if (BlankFrom(line, 0))
            continue;
        if (!Delimiter(line)) {
            postProcessor::ReportPostError("A dataset delimiter that is none.", FileLine(), line);
            return 0;
        }
        const char* numberLine = ReadLine();
        if (!numberLine)
            return 1;
        int dataset = 0;
        std::size_t pos = 0;
        // a number of 0 or below is none: a "-1" there is a delimiter given twice, and the
        // dataset behind it would be passed over as another one
        if (!LineInt(numberLine, pos, dataset) || !LineEnds(numberLine, pos) || dataset <= 0) {
            postProcessor::ReportPostError("A dataset number that is none.", FileLine(), numberLine);
            return 0;
        }
        if (dataset == 55 || dataset == 56 || dataset == 2414) {
            if (!ReadDataset(staging, dataset))
                return 0;
            continue;
        }
        // another dataset: passed over up to its closing delimiter
        while ((line = ReadLine()) && !Delimiter(line)) {
        }
    }
    return 1;
}

bool CIDEASPostReader::CutHere() {
    // a line cut short by the end of the file is where a stopped run left it; the file is only
    // peeked at, so the line read last stays as it is
    const int c = std::getc(m_file);
    if (c == EOF)
        return true;
    std::ungetc(c, m_file);
    return false;
}

bool CIDEASPostReader::HeaderTime(std::string_view line, CPostStepData& header) {
    // a blank time field is a time missing, not 0
    ClearBadNumber();
    const double time = FieldBlank(line, 1, 16) ? 0.0 : RealField(line, 1, 16);
    if (FieldBlank(line, 1, 16) || BadNumber() || !std::isfinite(time)) {
        postProcessor::ReportPostError("No time.", FileLine(), line);
        return false;
    }
    header.m_time = time;
    return true;
}

int CIDEASPostReader::ReadDataset(CPostData& data, int dataset) {
    // the file ends inside the dataset: where a stopped run left it
    std::optional<int> step;
    auto eof = [&] { return m_cut.Mark(step, FileLine()); };
    CPostStepData header;
    if (dataset == 2414) {
        if (!ReadLine())
            return eof();
        const char* decide = ReadLine();
        if (!decide)
            return eof();
        header.m_stepNumber = StepNumberFrom(decide);
        step = header.m_stepNumber;
        for (int i = 3; i <= 13; ++i) {
            const char* line = ReadLine();
            if (!line)
                return eof();
            if (i == 4)
                header.m_label = line;
            if (i == 12 && !HeaderTime(line, header))
                return 0;
        }
    } else {
        const char* decide = ReadLine();
        if (!decide)
            return eof();
        header.m_stepNumber = StepNumberFrom(decide);
        step = header.m_stepNumber;
        for (int i = 2; i <= 8; ++i) {
            const char* line = ReadLine();
            if (!line)
                return eof();
            if (i == 8) {
                header.m_label = line;
                if (!HeaderTime(line, header))
                    return 0;
            }
        }
    }
    if (data.IsNewStep(header.m_stepNumber))
        data.AddStep(header);

    const int location = dataset == 56 ? 1 : 0;
    m_columnCount = dataset == 2414 ? 3 : ColumnCount(m_kind, location);
    postProcessor::ReadProgress progress("Read step data:");
    const std::string barText = "Post data: " + m_fileName + " Time: " + header.m_label;

    std::vector<int> components;
    std::optional<postProcessor::CPostRecordWriter> writer;
    bool first = true;
    for (;;) {
        const char* idLine = ReadLine();
        if (!idLine)
            return eof();
        ClearBadNumber();
        const int id = IntField(idLine, 0, 10);
        // the id fills its field alone: a blank field, or a word running on behind it, is no id
        const bool whole = !BadNumber() && !FieldBlank(idLine, 0, 10) && BlankFrom(idLine, 10);
        if (!whole && CutHere())
            return eof();
        if (!postProcessor::AcceptPostId(whole, FileLine(), idLine))
            return 0;
        if (id < 0)
            break;
        if (first) {
            first = false;
            for (int j = 0; j < m_columnCount; ++j) {
                const int entry = m_kind * 2 * postProcessor::kPostColumns + location * postProcessor::kPostColumns + j;
                const int code = postProcessor::PostComponentCodes[entry];
                components.push_back(
                    data.AddComponent(location, code, header.m_stepNumber, postProcessor::PostComponentNames[entry]));
                if (dataset != 56 && code >= 101 && code <= 104)
                    data.m_hasDisplacement = 1;
            }
            writer.emplace(data, components);
        }
        if (id % 5000 == 0) {
            progress.SetText(barText);
            progress.StepIt();
        }
        const char* values = ReadLine();
        if (!values)
            return eof();
        const std::string_view valueLine = values; // the reader's line, until the next one is read
        if (!BlankFrom(valueLine, static_cast<std::size_t>(kFieldWidth * m_columnCount))) {
            postProcessor::ReportPostError("The record holds more than the " + std::to_string(m_columnCount) +
                                               " values of its dataset.",
                                           FileLine(), valueLine);
            return 0;
        }
        for (int j = 0; j < m_columnCount; ++j) {
            float value = 0.0f;
            // A field the line leaves blank reads as 0, as fixed columns are read: told, unless
            // the line is the file's last, where a stopped run cut it.
            if (FieldBlank(valueLine, kFieldWidth * j, kFieldWidth)) {
                if (CutHere())
                    return eof();
                if (auto* frame = postProcessor::CResultRead::Current())
                    frame->Tell(FileLine(), valueLine,
                                "columns " + std::to_string(kFieldWidth * j + 1) + " to " +
                                    std::to_string(kFieldWidth * (j + 1)) + " blank: value " + std::to_string(j + 1) +
                                    " of record " + std::to_string(id) + " read as 0");
            } else {
                ClearBadNumber(); // the value alone decides
                if (!postProcessor::AcceptPostValue(*this, RealField(valueLine, kFieldWidth * j, kFieldWidth), value,
                                                    valueLine))
                    return 0;
            }
            if (j == 0 && !writer->SeekReported(id, FileLine() - 1))
                return 0;
            writer->Put(static_cast<std::size_t>(j), value);
        }
    }
    for (int component : components)
        data.UpdateComponentRange(component);
    return 1;
}

} // namespace parsers
