#include "results/NUBRAPostReader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
    m_cut = {};
    m_inSection = false;
    m_valuesTold = false;
    return postProcessor::ReadIntoStaging(data, m_fileName, m_cut, [&](CPostData& staging) { return ReadSteps(staging); });
}

void CNUBRAPostReader::OnCommentLine(std::string_view line) {
    if (m_inSection && postProcessor::OverflowedLine(line))
        if (auto* read = postProcessor::CResultRead::Current())
            read->Tell(FileLine(), line, "a record whose id overflowed its field: passed over as a comment");
}

int CNUBRAPostReader::ReadSteps(CPostData& staging) {
    // A section met before any "STEP" header belongs to step 0 at time 0.
    CPostStepData header;
    // A step header with no section behind it before the file ends: a run stopped there.
    bool stepOpen = false;
    auto tell = [&](std::string_view stood, std::string read) {
        if (auto* frame = postProcessor::CResultRead::Current())
            frame->Tell(FileLine(), stood, std::move(read));
    };
    while (const char* line = ReadLine()) {
        if (std::strncmp(line, "STEP", 4) == 0) {
            const char* stepLine = ReadLine();
            if (!stepLine)
                return m_cut.Mark(std::nullopt, FileLine());
            // The step number and time stand on the step line itself, read as the solver's
            // reader reads them (a word as its leading number, a missing time as 0), each told;
            // a step number given before joins that step, told too.
            header.m_label = stepLine;
            const std::string_view text = stepLine;
            std::size_t pos = 0;
            std::string_view field;
            bool whole = LineToken(text, pos, field);
            header.m_stepNumber = whole ? ParseIntField(field, &whole) : 0;
            if (!whole)
                tell(text, "step number \"" + std::string(field) + "\": read as " + std::to_string(header.m_stepNumber));
            std::string_view timeField;
            bool timeOk = LineToken(text, pos, timeField);
            double time = timeOk ? ParseRealNotation(timeField, &timeOk) : 0.0;
            if (!std::isfinite(time) || !(std::fabs(time) <= std::numeric_limits<float>::max())) {
                postProcessor::ReportPostError("The step line holds a time no field can hold.", FileLine(), text);
                return 0;
            }
            if (!timeOk)
                tell(text, timeField.empty() ? std::string("no time: read as 0")
                                             : "time \"" + std::string(timeField) + "\": read as " + postProcessor::ShownValue(time));
            header.m_time = time;
            // a step given twice is the layout's own; one whose number was damaged into another's is told
            if (!whole && !staging.IsNewStep(header.m_stepNumber))
                tell(text, "step " + std::to_string(header.m_stepNumber) +
                               " is given before: the sections behind this line join it");
            stepOpen = true;
        } else if (std::strncmp(line, "DISP", 4) == 0) {
            stepOpen = false;
            if (!ReadSection(staging, header, 0, true))
                return 0;
        } else if (std::strncmp(line, "EVAL", 4) == 0) {
            stepOpen = false;
            if (!ReadSection(staging, header, 1, false))
                return 0;
        } else if (std::strncmp(line, "STRE", 4) == 0) {
            stepOpen = false;
            if (!ReadSection(staging, header, 0, false))
                return 0;
        } else {
            stepOpen = false;
            if (StartsWithNumber(line))
                postProcessor::TellValuesOutsideSection(FileLine(), line, m_valuesTold);
        }
    }
    if (stepOpen)
        return m_cut.Mark(header.m_stepNumber, FileLine());
    return 1;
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

// Digits from p on, added to `mantissa`; eight at a time where the line leaves room. The end of
// the digits.
[[gnu::always_inline]] inline const char* TakeDigits(const char* p, const char* end, std::uint64_t& mantissa) {
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t t = word ^ 0x3030303030303030ULL; // digits become 0 .. 9
            const std::uint64_t other = (((t & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | t) & 0x8080808080808080ULL;
            const int k = other ? std::countr_zero(other) / 8 : 8;
            if (k == 0)
                return p;
            std::uint64_t d = (word & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - k));
            d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFULL;
            d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFULL;
            d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFULL;
            mantissa = mantissa * kScale[k] + d;
            p += k;
            if (k < 8)
                return p;
        }
    }
    while (p < end && static_cast<unsigned>(*p - '0') < 10u)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    return p;
}

// A result value as the post data keeps it, a float, from a plain decimal at `pos` standing alone
// (sign, up to 19 digits with a point, an exponent of up to three digits): the float of the
// decimal's double, which one multiplication gives except within a few units of a float's
// rounding edge, where the division decides. False, with pos unmoved, for anything else (a value
// beyond float included), which the full road then reads and judges.
[[gnu::always_inline]] inline bool ReadShortFloat(std::string_view line, std::size_t& pos, float& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr double kInverse[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                          1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                          1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* p = begin + pos;
    while (p < end && Separator(*p))
        ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    std::uint64_t mantissa = 0; // wraps past 19 digits, which are refused below
    const char* const digits = p;
    // the whole part is mostly one digit: taken one at a time
    while (p < end && static_cast<unsigned>(*p - '0') < 10u)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::ptrdiff_t count = p - digits;
    if (count == 0 || count > 19)
        return false;
    int exponent = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        p = TakeDigits(p, end, mantissa);
        if (p == fraction)
            return false;
        count += p - fraction;
        exponent = -static_cast<int>(p - fraction);
    }
    if (count > 19)
        return false;
    if (p < end && (*p | 0x20) == 'e') {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        const char* const first = p;
        int e = 0;
        while (p < end && static_cast<unsigned>(*p - '0') < 10u && p - first < 4)
            e = e * 10 + (*p++ - '0');
        if (p == first || p - first > 3)
            return false;
        exponent += negativeExponent ? -e : e;
    }
    if ((p < end && !Separator(*p)) || mantissa > (std::uint64_t(1) << 53) || exponent < -22 || exponent > 22)
        return false;
    const double m = static_cast<double>(mantissa);
    double v = exponent < 0 ? m * kInverse[-exponent] : m * kPowers[exponent];
    if (exponent < 0 && mantissa != 0) {
        // The product lies within a few units of the quotient; only near a float's halfway point
        // can they round to different floats, or where floats thin out.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const std::uint64_t dropped = bits & ((std::uint64_t(1) << 29) - 1);
        const std::uint64_t half = std::uint64_t(1) << 28;
        if ((dropped > half ? dropped - half : half - dropped) <= 16 || v < 1e-30)
            v = m / kPowers[-exponent];
    }
    if (!(v <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(negative ? -v : v);
    pos = static_cast<std::size_t>(p - begin);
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

    // the file ends inside the section: where a stopped run left it
    auto endOfFile = [&] {
        m_inSection = false;
        return m_cut.Mark(header.m_stepNumber, FileLine());
    };
    m_inSection = true;
    // The first record decides the columns.
    std::string_view line;
    if (!NextLineView(line))
        return endOfFile();
    TakeLine(line, 0);
    const std::int64_t tokens = CountTokens();
    m_pos = 0;
    const std::int64_t n = tokens > 0 ? tokens - 1 : 0;
    if (n > postProcessor::kPostColumns) {
        postProcessor::ReportPostError("More values per record than the component table holds.", FileLine(), line);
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
        std::string recordText; // the record's line, once the tokeniser reads on behind it
        auto leaveLine = [&] {
            if (onLine) {
                TakeLine(line, pos);
                recordText = m_line;
            }
            onLine = false;
        };
        int id = 0;
        bool whole = true;
        std::string_view field;
        if (onLine && LineInt(line, pos, id)) {
            // a plain id, read where it stands
        } else if (onLine && LineToken(line, pos, field)) {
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
        // what stood on the line being read, and on the record's own line, for the messages
        auto stood = [&] { return onLine ? line : std::string_view(m_line); };
        auto stoodRecord = [&] { return onLine ? line : recordText.empty() ? std::string_view(m_line) : std::string_view(recordText); };
        if (!postProcessor::AcceptPostId(whole, recordLine, stood()))
            return 0;
        auto recordEnds = [&] { return onLine ? LineEnds(line, pos) : LineDone(); };
        if (id < 0) {
            // the end record is a negative id alone: one with values is a damaged record
            if (!postProcessor::AcceptPostRecordEnd(recordEnds(), recordLine, -1, stoodRecord()))
                return 0;
            break;
        }
        if (id % 1000 == 0)
            progress.StepIt();
        for (std::size_t j = 0; j < components.size(); ++j) {
            float value = 0.0f;
            if (!onLine || !ReadShortFloat(line, pos, value)) {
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
                if (!postProcessor::AcceptPostValue(*this, read, value, stood()))
                    return 0;
            }
            if (j == 0 && !writer.SeekReported(id, recordLine, postProcessor::kPostOverflowText, stoodRecord()))
                return 0;
            writer.Put(j, value);
        }
        if (!postProcessor::AcceptPostRecordEnd(recordEnds(), recordLine, m_columnCount, stoodRecord()))
            return 0;
    }
    m_inSection = false;
    for (int component : components)
        data.UpdateComponentRange(component);
    return 1;
}

} // namespace parsers
