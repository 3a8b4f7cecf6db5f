#include "results/NUBRAPostReader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "results/PostComponentTable.h"
#include "results/PostReadCommon.h"
#include "results/ReadProgress.h"

namespace parsers {

using postProcessor::CPostData;
using postProcessor::CPostStepData;

namespace {
bool StartsWithNumber(std::string_view line);
}

void CNUBRAPostReader::ClassifyFileName() { m_kind = postProcessor::ClassifyPostFileName(m_fileName); }

int CNUBRAPostReader::ReadPostData(CPostData* data, std::FILE* file, const std::string& fileName) {
    platform::PumpPendingMessages();
    AttachBlocks(file, m_blockSize);
    m_fileName = fileName;
    ClassifyFileName();
    return postProcessor::ReadIntoStaging(data, [&](CPostData& staging) {
        // A section met before any "STEP" header belongs to step 0 at time 0.
        CPostStepData header;
        while (const char* line = ReadLine()) {
            if (std::strncmp(line, "STEP", 4) == 0) {
                const char* stepLine = ReadLine();
                if (!stepLine) {
                    postProcessor::ReportPostError(postProcessor::kPostEndOfFileText);
                    return 0;
                }
                // The step number and time stand on the step line itself: a line without its
                // number would take the time for it, and two steps would merge.
                header.m_label = stepLine;
                const std::string_view text = stepLine;
                std::size_t pos = 0;
                std::string_view field;
                bool whole = LineToken(text, pos, field);
                header.m_stepNumber = whole ? ParseIntField(field, &whole) : 0;
                if (!whole) {
                    postProcessor::ReportPostError("The step line at line no: " + std::to_string(FileLine()) +
                                                   " does not begin with its step number.");
                    return 0;
                }
                double time = 0.0;
                if (!LineReal(text, pos, time) || !std::isfinite(time)) {
                    postProcessor::ReportPostError("The step line at line no: " + std::to_string(FileLine()) +
                                                   " holds no time behind its step number.");
                    return 0;
                }
                header.m_time = time;
            } else if (std::strncmp(line, "DISP", 4) == 0) {
                if (!ReadSection(staging, header, 0, true))
                    return 0;
            } else if (std::strncmp(line, "EVAL", 4) == 0) {
                if (!ReadSection(staging, header, 1, false))
                    return 0;
            } else if (std::strncmp(line, "STRE", 4) == 0) {
                if (!ReadSection(staging, header, 0, false))
                    return 0;
            } else if (StartsWithNumber(line)) {
                postProcessor::ReportValuesOutsideSection(FileLine());
                return 0;
            }
        }
        return 1;
    });
}

namespace {

bool Separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Whether the line's first word is a number (an id, or a step line).
bool StartsWithNumber(std::string_view line) {
    std::size_t pos = 0;
    std::string_view word;
    if (!LineToken(line, pos, word))
        return false;
    bool ok = false;
    ParseRealNotation(word, &ok);
    return ok;
}

// The next field of the line when it is a short decimal standing alone; pos goes behind it.
// False with pos on the field otherwise.
bool ReadShortDecimal(std::string_view line, std::size_t& pos, double& value) {
    while (pos < line.size() && Separator(line[pos]))
        ++pos;
    const char* end = line.data() + line.size();
    const char* stop = ScanShortDecimal(line.data() + pos, end, value);
    if (!stop || (stop != end && !Separator(*stop)))
        return false;
    pos = static_cast<std::size_t>(stop - line.data());
    return true;
}

} // namespace

int CNUBRAPostReader::ReadSection(CPostData& data, const CPostStepData& header, int location, bool displacement) {
    postProcessor::ReadProgress progress("Read step data:");
    if (data.IsNewStep(header.m_stepNumber))
        data.AddStep(header);
    progress.SetText("Load Step data: " + header.m_label);
    if (displacement)
        data.m_hasDisplacement = 1;

    auto endOfFile = [] {
        postProcessor::ReportPostError(postProcessor::kPostEndOfFileText);
        return 0;
    };
    // The first record decides the columns.
    std::string_view line;
    if (!NextLineView(line))
        return endOfFile();
    TakeLine(line, 0);
    const std::int64_t tokens = CountTokens();
    m_pos = 0;
    const std::int64_t n = tokens > 0 ? tokens - 1 : 0;
    if (n > postProcessor::kPostColumns) {
        postProcessor::ReportPostError("More values per record than the component table holds.");
        return 0;
    }
    m_columnCount = static_cast<int>(n);
    std::vector<int> components;
    for (int j = 0; j < m_columnCount; ++j) {
        const int entry = m_kind * 2 * postProcessor::kPostColumns + location * postProcessor::kPostColumns + j;
        components.push_back(data.AddComponent(location, postProcessor::PostComponentCodes[entry], header.m_stepNumber,
                                               postProcessor::PostComponentNames[entry]));
    }
    postProcessor::CPostRecordWriter writer(data, components);

    // A record is taken from its line where it stands; one that runs over onto later lines (or
    // stands behind blank lines) goes on through the tokeniser, which reads across line ends.
    for (bool first = true;; first = false) {
        bool onLine = !first;
        std::size_t pos = 0;
        if (onLine && !NextLineView(line))
            return endOfFile();
        // The rest of the record goes through the tokeniser.
        auto leaveLine = [&] {
            if (onLine)
                TakeLine(line, pos);
            onLine = false;
        };
        int id = 0;
        bool whole = true;
        std::string_view field;
        if (onLine && LineToken(line, pos, field)) {
            id = ParseIntField(field, &whole);
        } else {
            leaveLine();
            ClearBadNumber();
            id = NextInt();
            if (AtEnd())
                return endOfFile();
            whole = !BadNumber();
        }
        const long long recordLine = FileLine();
        if (!postProcessor::AcceptPostId(whole, recordLine))
            return 0;
        auto recordEnds = [&] { return onLine ? LineEnds(line, pos) : LineDone(); };
        if (id < 0) {
            // the end record is a negative id alone: one with values is a damaged record
            if (!postProcessor::AcceptPostRecordEnd(recordEnds(), recordLine, -1))
                return 0;
            break;
        }
        if (id % 1000 == 0)
            progress.StepIt();
        for (std::size_t j = 0; j < components.size(); ++j) {
            ClearBadNumber(); // the value alone decides
            double read = 0.0;
            if (onLine && ReadShortDecimal(line, pos, read)) {
                // converted where it stands
            } else if (onLine && LineToken(line, pos, field)) {
                read = ParseReal(field);
            } else {
                leaveLine();
                read = NextReal();
                if (AtEnd())
                    return endOfFile();
            }
            float value = 0.0f;
            if (!postProcessor::AcceptPostValue(*this, read, value))
                return 0;
            if (j == 0 && !writer.SeekReported(id, recordLine))
                return 0;
            writer.Put(j, value);
        }
        if (!postProcessor::AcceptPostRecordEnd(recordEnds(), recordLine, m_columnCount))
            return 0;
    }
    for (int component : components)
        data.UpdateComponentRange(component);
    return 1;
}

} // namespace parsers
