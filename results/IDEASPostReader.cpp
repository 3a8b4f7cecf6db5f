#include "results/IDEASPostReader.h"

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
    return postProcessor::ReadIntoStaging(data, [&](CPostData& staging) {
        postProcessor::ReadProgress progress("Read step data:");
        while (const char* line = ReadLine()) {
            int dataset = 0;
            if (postProcessor::PostLineBegins(line, "    56"))
                dataset = 56;
            else if (postProcessor::PostLineBegins(line, "    55"))
                dataset = 55;
            else if (postProcessor::PostLineBegins(line, "  2414"))
                dataset = 2414;
            if (dataset && !ReadDataset(staging, dataset))
                return 0;
        }
        return 1;
    });
}

int CIDEASPostReader::ReadDataset(CPostData& data, int dataset) {
    auto eof = [] {
        postProcessor::ReportPostError(postProcessor::kPostEndOfFileText);
        return 0;
    };
    CPostStepData header;
    if (dataset == 2414) {
        if (!ReadLine())
            return eof();
        const char* decide = ReadLine();
        if (!decide)
            return eof();
        header.m_stepNumber = StepNumberFrom(decide);
        for (int i = 3; i <= 13; ++i) {
            const char* line = ReadLine();
            if (!line)
                return eof();
            if (i == 4)
                header.m_label = line;
            if (i == 12)
                header.m_time = RealField(line, 1, 16);
        }
    } else {
        const char* decide = ReadLine();
        if (!decide)
            return eof();
        header.m_stepNumber = StepNumberFrom(decide);
        for (int i = 2; i <= 8; ++i) {
            const char* line = ReadLine();
            if (!line)
                return eof();
            if (i == 8) {
                header.m_label = line;
                header.m_time = RealField(line, 1, 16);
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
        if (!postProcessor::AcceptPostId(!BadNumber(), FileLine()))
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
        for (int j = 0; j < m_columnCount; ++j) {
            // a field the line leaves blank is a value missing, not a 0
            if (FieldBlank(valueLine, kFieldWidth * j, kFieldWidth)) {
                postProcessor::ReportPostError("Value missing at line no: " + std::to_string(FileLine()));
                return 0;
            }
            float value = 0.0f;
            ClearBadNumber(); // the value alone decides
            if (!postProcessor::AcceptPostValue(*this, RealField(valueLine, kFieldWidth * j, kFieldWidth), value))
                return 0;
            if (j == 0 && !writer->Seek(id)) {
                postProcessor::ReportPostError(postProcessor::kPostOverflowText);
                return 0;
            }
            writer->Put(static_cast<std::size_t>(j), value);
        }
    }
    for (int component : components)
        data.UpdateComponentRange(component);
    return 1;
}

} // namespace parsers
