#pragma once
// What the three post readers share: a read goes into a staging copy of the post data
// and is merged only when the whole file was read, so a broken file leaves the results
// of earlier files as they were.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "results/PostData.h"
#include "results/ResultRead.h"

namespace postProcessor {

inline constexpr const char* kPostOverflowText = "Post data array overflow.";

// True when the line begins with the marker.
inline bool PostLineBegins(const char* line, const char* marker) {
    return std::strncmp(line, marker, std::strlen(marker)) == 0;
}

// The error message of a post read: names the file (the read's frame), the line when given and
// what stood there. Without a line, `what` is the message itself with the file behind it.
inline void ReportPostError(const std::string& what, long long line = 0, std::string_view stood = {}) {
    CResultRead* read = CResultRead::Current();
    if (read && line > 0)
        read->Refuse("Error reading post data file", line, stood, what);
    else if (read)
        read->Refuse(what, 0, stood, {});
    else
        platform::MessageBox("Error reading post data file: " + what, platform::MB_ICONERROR);
}

// A result value for the float tables: false after the message naming the line when the
// text was no number as a whole ("1x", "nan", "inf", 1e400) or the value is beyond float range,
// which a float would hold as inf.
template <typename Reader>
bool AcceptPostValue(Reader& reader, double value, float& out, std::string_view stood = {}) {
    if (reader.BadNumber() || !(std::fabs(value) <= std::numeric_limits<float>::max())) {
        ReportPostError("Value out of range or not a number.", reader.FileLine(), stood);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// A record id read from the file: false after the message naming the line when the word is no
// whole number ("x", "4x" and "6003x" are no ids 0, 4 and 6003).
inline bool AcceptPostId(bool whole, long long line, std::string_view stood = {}) {
    if (!whole)
        ReportPostError("Id not a whole number.", line, stood);
    return whole;
}

// A line of values where no section is open: its section's keyword is damaged or missing. The
// values are passed over, as the solver's reader passes them over, and told once for the file.
inline void TellValuesOutsideSection(long long line, std::string_view stood, bool& told) {
    if (told)
        return;
    told = true;
    if (CResultRead* read = CResultRead::Current())
        read->Tell(line, stood, "a line of values outside any section: passed over (with any like it)");
}

// A line that begins with "*" is a comment to the post formats; one whose first word is asterisks
// alone with values behind it is a record whose id a solver could not print ("*****"), and
// passing it over drops the record.
inline bool OverflowedLine(std::string_view line) {
    const std::size_t end = line.find_first_of(" \t,");
    const std::string_view first = line.substr(0, end);
    return first.size() >= 2 && first.find_first_not_of('*') == std::string_view::npos && end != std::string_view::npos &&
           line.find_first_not_of(" \t,", end) != std::string_view::npos;
}

// A record ends with its line (it may run over onto following lines first): a word behind its
// last value means a value of it was missing and the next record's id was taken in its place.
// `values` < 0: the record that ends the section, which holds its id alone.
inline bool AcceptPostRecordEnd(bool lineEnds, long long recordLine, int values, std::string_view stood = {}) {
    if (lineEnds)
        return true;
    if (values < 0)
        ReportPostError("The end record holds more than its id.", recordLine, stood);
    else
        ReportPostError("The record does not hold the " + std::to_string(values) + (values == 1 ? " value" : " values") +
                            " of its section.",
                        recordLine, stood);
    return false;
}

// Stores the values of one record into the components of a section (one location, added with one
// mesh view): the id's position and material are looked up once a record, not once a value.
class CPostRecordWriter {
public:
    CPostRecordWriter(CPostData& data, const std::vector<int>& components) : m_data(data) {
        for (int c : components) {
            auto& component = data.m_components[static_cast<std::size_t>(c)];
            m_columns.push_back(&component);
            m_location = component.m_location;
            m_valueCount = m_columns.size() == 1 ? component.m_valueCount : std::min(m_valueCount, component.m_valueCount);
        }
        if (!components.empty())
            m_first = components.front();
        m_seen.assign(static_cast<std::size_t>(std::max(m_valueCount, 0)), 0);
    }

    // Selects the record's node or element: kSeekOutside when its id has no place in the values
    // (where SetValue would refuse it), kSeekTwice when the section gave it before (a record
    // doubled, or an id damaged into another's).
    enum SeekResult { kSeekDone, kSeekOutside, kSeekTwice };
    SeekResult Seek(int id) {
        m_position = m_data.Position(id, m_location);
        if (m_position < 0 || m_position >= m_valueCount)
            return kSeekOutside;
        unsigned char& seen = m_seen[static_cast<std::size_t>(m_position)];
        if (seen)
            return kSeekTwice;
        seen = 1;
        m_range = m_data.MaterialRangeIndex(id, m_first);
        return kSeekDone;
    }
    // Seek with the reader's message (naming `stood`, or the id without it): false after it.
    bool SeekReported(int id, long long line, const char* outsideText = kPostOverflowText, std::string_view stood = {}) {
        const SeekResult result = Seek(id);
        if (result == kSeekDone)
            return true;
        const std::string idText = std::to_string(id);
        ReportPostError(result == kSeekOutside ? std::string(outsideText) : "Id " + idText + " is given twice in its section.",
                        line, stood.empty() ? std::string_view(idText) : stood);
        return false;
    }
    // The value of a column of the selected record, with its material's range widened.
    void Put(std::size_t column, float value) {
        CPostComponentData& component = *m_columns[column];
        component.m_values[static_cast<std::size_t>(m_position)] = value;
        if (m_range >= 0)
            component.m_propertyRanges[static_cast<std::size_t>(m_range)].Widen(value);
    }

private:
    CPostData& m_data;
    std::vector<CPostComponentData*> m_columns;
    int m_first = -1;
    int m_location = 0;
    int m_valueCount = 0;
    int m_position = -1;
    int m_range = -1;
    std::vector<unsigned char> m_seen; // positions given a record in this section
};

// Where a read met the end of the file inside a step: a run that stopped there. The step keeps
// what it read (values not reached stay 0), and the read's one warning says where the file ends.
struct CPostCut {
    bool cut = false;
    std::optional<int> step; // the step being read, when its number was read
    long long line = 0;      // the last line read
    int Mark(std::optional<int> inStep, long long lastLine = 0) {
        cut = true;
        step = inStep;
        line = lastLine;
        return 0;
    }
};

// A read that met the end of the file inside a step: everything read stands, the components of
// the unfinished step with what they hold. 1: the rest of the file stands.
inline int KeepCutStep(CPostData& staging, const CPostCut& cut) {
    for (std::size_t c = 0; c < staging.m_components.size(); ++c)
        if (cut.step && staging.m_components[c].m_stepNumber == *cut.step)
            staging.UpdateComponentRange(static_cast<int>(c));
    if (CResultRead* read = CResultRead::Current())
        read->Cut(cut.line, cut.step ? "step " + std::to_string(*cut.step) : std::string("a step"),
                  "the steps before it are read, and " +
                      (cut.step ? "step " + std::to_string(*cut.step) : std::string("that step")) +
                      " as far as it stands (the values it does not reach are 0).");
    return 1;
}

// Reads a post file (`path` names it in messages) into a staging copy, merged when the read
// keeps it; a cut (`cut` marked) keeps what was read. One warning after the read tells the cut
// and each line read otherwise.
template <typename Read>
int ReadIntoStaging(CPostData* data, const std::string& path, const CPostCut& cut, Read&& read) {
    if (!data)
        return 0;
    CResultRead frame("post", path);
    CPostData staging = data->MakeStaging();
    int ok = 0;
    try {
        ok = read(staging);
        if (!ok && cut.cut)
            ok = KeepCutStep(staging, cut);
    } catch (const std::bad_alloc&) {
        frame.Refuse("Alloc error: component", 0, {}, {});
        ok = 0;
    }
    if (ok) {
        data->MergeFrom(std::move(staging));
        frame.Finish();
    }
    return ok;
}

} // namespace postProcessor
