#include "results/FEMAPPostReader.h"

#include <cstring>
#include <optional>
#include <string>

#include "results/PostReadCommon.h"
#include "results/ReadProgress.h"

namespace parsers {

using postProcessor::CPostData;
using postProcessor::CPostStepData;

namespace {
// The first words of a line as whole numbers, each standing on the line itself (a word missing
// is not taken from the next line); false after the message naming the line.
bool LineInts(std::string_view line, long long lineNumber, int* out, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        std::string_view word;
        bool whole = LineToken(line, pos, word);
        out[i] = whole ? ParseIntField(word, &whole) : 0;
        if (!postProcessor::AcceptPostId(whole, lineNumber, line))
            return false;
    }
    return true;
}

// A line of numbers alone, where a title stands: the title line lost, and a header line taken
// for it.
bool NumbersOnly(std::string_view line) {
    std::size_t pos = 0;
    std::string_view word;
    bool any = false;
    while (LineToken(line, pos, word)) {
        bool ok = false;
        ParseRealNotation(word, &ok);
        if (!ok)
            return false;
        any = true;
    }
    return any;
}
} // namespace

double CFEMAPPostReader::ReadHeader(std::FILE* file) {
    AttachBlocks(file);
    const char* line = ReadLine();
    if (!line || !postProcessor::PostLineBegins(line, "   -1"))
        return 0.0;
    line = ReadLine();
    if (!line || !postProcessor::PostLineBegins(line, "   100"))
        return 0.0;
    if (!ReadLine()) // title
        return 0.0;
    if (!ReadLine())
        return 0.0;
    const double version = NextReal();
    ReadLine();
    return version < 1.0 ? 0.0 : version;
}

int CFEMAPPostReader::ReadPostData(CPostData* data, std::FILE* file, const std::string& path) {
    platform::PumpPendingMessages();
    m_cut = {};
    m_inBlock = false;
    return postProcessor::ReadIntoStaging(data, path, m_cut, [&](CPostData& staging) { return ReadBlocks(staging, file); });
}

void CFEMAPPostReader::Tell(std::string_view stood, std::string read) {
    if (auto* frame = postProcessor::CResultRead::Current())
        frame->Tell(FileLine(), stood, std::move(read));
}

void CFEMAPPostReader::OnCommentLine(std::string_view line) {
    if (m_inBlock)
        Tell(line, "a line beginning with \"*\" inside a block: passed over as a comment, the lines behind it read one earlier");
}

int CFEMAPPostReader::ReadBlocks(CPostData& staging, std::FILE* file) {
    staging.m_femapVersion = ReadHeader(file);
    if (staging.m_femapVersion == 0.0) {
        postProcessor::ReportPostError("Wrong data file or invalid FEMAP version", 0);
        return 0;
    }
    postProcessor::ReadProgress progress("Read step data:");
    CPostStepData header;
    for (;;) {
        const char* line = ReadLine();
        if (!line)
            return 1;
        if (!postProcessor::PostLineBegins(line, "   -1")) {
            // passed over, as the layout's reader passes over lines between blocks; a damaged
            // delimiter passes its block over with it
            if (!LineEnds(line, 0))
                Tell(line, "a line between blocks: passed over");
            continue;
        }
        do {
            line = ReadLine();
            if (!line)
                return 1;
        } while (postProcessor::PostLineBegins(line, "   -1"));
        // A block number that is none (damaged, or a line of values where a number line was
        // lost) passes its block over, as another block is: told.
        std::size_t pos = 0;
        std::string_view word;
        int block = 0;
        bool whole = LineToken(line, pos, word);
        block = whole ? ParseIntField(word, &whole) : 0;
        const bool known = postProcessor::PostLineBegins(line, "   450") || postProcessor::PostLineBegins(line, "   451") ||
                           postProcessor::PostLineBegins(line, "  1051");
        if (!known && (!whole || !LineEnds(line, pos) || block <= 0))
            Tell(line, "a block number that is none: the block is passed over");
        m_inBlock = true;
        if (postProcessor::PostLineBegins(line, "   450")) {
            if (!ReadOutputSet(header))
                return 0;
        } else if (postProcessor::PostLineBegins(line, "   451") || postProcessor::PostLineBegins(line, "  1051")) {
            if (!ReadVectors(staging, header, postProcessor::PostLineBegins(line, "  1051")))
                return 0;
        } else {
            // another block: passed over up to its closing line, so that the next one opens
            m_inBlock = false; // its lines are not read
            while ((line = ReadLine()) && !postProcessor::PostLineBegins(line, "   -1")) {
            }
            if (!line)
                return 1;
        }
        m_inBlock = false;
    }
}

int CFEMAPPostReader::ReadOutputSet(CPostStepData& header) {
    // the file ends inside the block: where a stopped run left it
    std::optional<int> step;
    auto eof = [&] { return m_cut.Mark(step, FileLine()); };
    const char* idLine = ReadLine();
    if (!idLine)
        return eof();
    if (!LineInts(idLine, FileLine(), &header.m_stepNumber, 1))
        return 0;
    step = header.m_stepNumber;
    const char* label = ReadLine();
    if (!label)
        return eof();
    header.m_label = label;
    if (!ReadLine())
        return eof();
    const char* timeLine = ReadLine();
    if (!timeLine)
        return eof();
    std::size_t pos = 0;
    double time = 0.0;
    float checked = 0.0f;
    ClearBadNumber();
    if (!LineReal(timeLine, pos, time)) {
        postProcessor::ReportPostError("No time.", FileLine(), timeLine);
        return 0;
    }
    if (!postProcessor::AcceptPostValue(*this, time, checked, timeLine))
        return 0;
    header.m_time = time;
    const char* last = nullptr;
    for (int i = 0; i < 3; ++i)
        if (!(last = ReadLine()))
            return eof();
    // a longer block is read up to its closing line
    while (!postProcessor::PostLineBegins(last, "   -1"))
        if (!(last = ReadLine()))
            return eof();
    return 1;
}

int CFEMAPPostReader::ReadVectors(CPostData& data, const CPostStepData& header, bool runs) {
    // the file ends inside the block: where a stopped run left it
    int reading = header.m_stepNumber;
    auto eof = [&] { return m_cut.Mark(reading, FileLine()); };
    postProcessor::ReadProgress progress("Read step data: 0");
    progress.StepIt();

    const char* line = ReadLine();
    if (!line)
        return eof();
    while (!postProcessor::PostLineBegins(line, "   -1")) {
        int ids[2] = {0, 0};
        if (!LineInts(line, FileLine(), ids, 2))
            return 0;
        const int setId = ids[0];
        const int vectorId = ids[1];
        reading = setId;
        // a set the file gave no output set for: its id is damaged
        if (setId != header.m_stepNumber && data.IsNewStep(setId)) {
            postProcessor::ReportPostError("The vector names output set " + std::to_string(setId) +
                                               ", which the file does not give.",
                                           FileLine(), line);
            return 0;
        }
        if (!ReadLine())
            return eof();
        // a title of numbers alone: the title line lost, and every header line behind it shifted
        if (NumbersOnly(m_line))
            Tell(m_line, "a line of numbers where the vector's title stands: a header line may be lost, read as the title");
        const char* title = NextToken();
        const std::string name = title ? title : "";
        if (data.IsNewStep(setId))
            data.AddStep(header);
        progress.SetText("Load STEP: " + std::to_string(setId) + ", Post data:" + name);
        progress.StepIt();
        if (vectorId >= 101 && vectorId <= 104)
            data.m_hasDisplacement = 1;
        const int component = data.AddComponent(vectorId > 60000 ? 1 : 0, vectorId, setId, name);
        postProcessor::CPostRecordWriter writer(data, {component});
        for (int i = 0; i < 5; ++i)
            if (!ReadLine())
                return eof();

        for (int records = 0;; ++records) {
            if (!ReadLine())
                return eof();
            const long long recordLine = FileLine();
            ClearBadNumber();
            const int first = NextInt();
            if (!postProcessor::AcceptPostId(!BadNumber(), recordLine, m_line))
                return 0;
            if (first < 0) {
                // a header line lost: the first record was passed over as one
                if (records == 0)
                    Tell(m_line, "vector " + std::to_string(vectorId) +
                                     " of set " + std::to_string(setId) + " ends before its first record: its values are 0 (a header line may be lost)");
                break;
            }
            const int last = runs ? NextInt() : first;
            if (AtEnd())
                return eof();
            if (!postProcessor::AcceptPostId(!BadNumber(), FileLine(), m_line))
                return 0;
            if (last < first) {
                postProcessor::ReportPostError("The id range ends before it begins.", recordLine, m_line);
                return 0;
            }
            for (long long id = first; id <= last; ++id) {
                ClearBadNumber(); // the value alone decides
                const double read = NextReal();
                if (AtEnd())
                    return eof();
                float value = 0.0f;
                if (!postProcessor::AcceptPostValue(*this, read, value, m_line))
                    return 0;
                if (!writer.SeekReported(static_cast<int>(id), recordLine, "Post data array overflow", m_line))
                    return 0;
                writer.Put(0, value);
            }
            if (!postProcessor::AcceptPostRecordEnd(LineDone(), recordLine, last - first + 1, m_line))
                return 0;
        }
        line = ReadLine();
        if (!line)
            return eof();
        data.UpdateComponentRange(component);
    }
    return 1;
}

} // namespace parsers
