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
        if (!postProcessor::AcceptPostId(whole, lineNumber))
            return false;
    }
    return true;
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

int CFEMAPPostReader::ReadPostData(CPostData* data, std::FILE* file) {
    platform::PumpPendingMessages();
    m_cut = {};
    return postProcessor::ReadIntoStaging(data, [&](CPostData& staging) {
        const int read = ReadBlocks(staging, file);
        return read == 0 && m_cut.cut ? postProcessor::KeepFinishedSteps(staging, m_cut, std::string()) : read;
    });
}

int CFEMAPPostReader::ReadBlocks(CPostData& staging, std::FILE* file) {
    staging.m_femapVersion = ReadHeader(file);
    if (staging.m_femapVersion == 0.0) {
        platform::MessageBox("Wrong data file or invalid FEMAP version", platform::MB_ICONERROR);
        return 0;
    }
    postProcessor::ReadProgress progress("Read step data:");
    CPostStepData header;
    for (;;) {
        const char* line = ReadLine();
        if (!line)
            return 1;
        if (!postProcessor::PostLineBegins(line, "   -1")) {
            // every block opens with its delimiter: a damaged one would pass its block over
            if (LineEnds(line, 0))
                continue;
            postProcessor::ReportPostError("A block delimiter that is none at line no: " + std::to_string(FileLine()));
            return 0;
        }
        do {
            line = ReadLine();
            if (!line)
                return 1;
        } while (postProcessor::PostLineBegins(line, "   -1"));
        // a block number that is none: a damaged number would pass its block over
        int block = 0;
        if (!LineInts(line, FileLine(), &block, 1))
            return 0;
        // the number stands alone on its line: a line of values there is a number line lost,
        // and the block would be passed over as another one
        std::size_t pos = 0;
        std::string_view word;
        if (!LineToken(line, pos, word) || !LineEnds(line, pos) || block <= 0) {
            postProcessor::ReportPostError("A block number that is none at line no: " + std::to_string(FileLine()));
            return 0;
        }
        if (postProcessor::PostLineBegins(line, "   450")) {
            if (!ReadOutputSet(header))
                return 0;
        } else if (postProcessor::PostLineBegins(line, "   451") || postProcessor::PostLineBegins(line, "  1051")) {
            if (!ReadVectors(staging, header, postProcessor::PostLineBegins(line, "  1051")))
                return 0;
        } else {
            // another block: passed over up to its closing line, so that the next one opens
            while ((line = ReadLine()) && !postProcessor::PostLineBegins(line, "   -1")) {
            }
            if (!line)
                return 1;
        }
    }
}

int CFEMAPPostReader::ReadOutputSet(CPostStepData& header) {
    // the file ends inside the block: where a stopped run left it
    std::optional<int> step;
    auto eof = [&] { return m_cut.Mark(step); };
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
        postProcessor::ReportPostError("No time at line no: " + std::to_string(FileLine()));
        return 0;
    }
    if (!postProcessor::AcceptPostValue(*this, time, checked))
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
    auto eof = [&] { return m_cut.Mark(reading); };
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
            postProcessor::ReportPostError("The vector at line no: " + std::to_string(FileLine()) + " names output set " +
                                           std::to_string(setId) + ", which the file does not give.");
            return 0;
        }
        if (!ReadLine())
            return eof();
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

        for (;;) {
            if (!ReadLine())
                return eof();
            const long long recordLine = FileLine();
            ClearBadNumber();
            const int first = NextInt();
            if (!postProcessor::AcceptPostId(!BadNumber(), recordLine))
                return 0;
            if (first < 0)
                break;
            const int last = runs ? NextInt() : first;
            if (AtEnd())
                return eof();
            if (!postProcessor::AcceptPostId(!BadNumber(), FileLine()))
                return 0;
            if (last < first) {
                postProcessor::ReportPostError("The id range at line no: " + std::to_string(recordLine) +
                                               " ends before it begins.");
                return 0;
            }
            for (long long id = first; id <= last; ++id) {
                ClearBadNumber(); // the value alone decides
                const double read = NextReal();
                if (AtEnd())
                    return eof();
                float value = 0.0f;
                if (!postProcessor::AcceptPostValue(*this, read, value))
                    return 0;
                if (!writer.SeekReported(static_cast<int>(id), recordLine, "Post data array overflow"))
                    return 0;
                writer.Put(0, value);
            }
            if (!postProcessor::AcceptPostRecordEnd(LineDone(), recordLine, last - first + 1))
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
