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
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "results/PostData.h"

namespace postProcessor {

inline constexpr const char* kPostOverflowText = "Post data array overflow.";

// True when the line begins with the marker.
inline bool PostLineBegins(const char* line, const char* marker) {
    return std::strncmp(line, marker, std::strlen(marker)) == 0;
}

inline void ReportPostError(const std::string& what) {
    platform::MessageBox("Error reading post data file: " + what, platform::MB_ICONERROR);
}

// A result value for the float tables: false after the message naming the line when the
// text was no number as a whole ("1x", "nan", "inf", 1e400) or the value is beyond float range,
// which a float would hold as inf.
template <typename Reader>
bool AcceptPostValue(Reader& reader, double value, float& out) {
    if (reader.BadNumber() || !(std::fabs(value) <= std::numeric_limits<float>::max())) {
        ReportPostError("Value out of range or not a number at line no: " + std::to_string(reader.FileLine()));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// A record id read from the file: false after the message naming the line when the word is no
// whole number ("x", "4x" and "6003x" are no ids 0, 4 and 6003).
inline bool AcceptPostId(bool whole, long long line) {
    if (!whole)
        ReportPostError("Id not a whole number at line no: " + std::to_string(line));
    return whole;
}

// A line of values where no section is open: its section's keyword is damaged or missing, and
// the values would be passed over without a word.
inline void ReportValuesOutsideSection(long long line) {
    ReportPostError("A line of values outside any section at line no: " + std::to_string(line));
}

// A record ends with its line (it may run over onto following lines first): a word behind its
// last value means a value of it was missing and the next record's id was taken in its place.
// `values` < 0: the record that ends the section, which holds its id alone.
inline bool AcceptPostRecordEnd(bool lineEnds, long long recordLine, int values) {
    if (lineEnds)
        return true;
    if (values < 0)
        ReportPostError("The end record at line no: " + std::to_string(recordLine) + " holds more than its id.");
    else
        ReportPostError("The record at line no: " + std::to_string(recordLine) + " does not hold the " +
                        std::to_string(values) + (values == 1 ? " value" : " values") + " of its section.");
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
    // Seek with the reader's message: false after it.
    bool SeekReported(int id, long long line, const char* outsideText = kPostOverflowText) {
        switch (Seek(id)) {
        case kSeekDone: return true;
        case kSeekOutside: ReportPostError(outsideText); return false;
        case kSeekTwice:
            ReportPostError("Id " + std::to_string(id) + " is given twice in its section at line no: " +
                            std::to_string(line));
            return false;
        }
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

// Where a read met the end of the file inside a step: a run that stopped there.
struct CPostCut {
    bool cut = false;
    std::optional<int> step; // the step being read, when its number was read
    int Mark(std::optional<int> inStep) {
        cut = true;
        step = inStep;
        return 0;
    }
};

// The finished steps of a file cut inside a step: what that step read is dropped, and one warning
// names the file and the step. 1: the rest of the file stands.
inline int KeepFinishedSteps(CPostData& staging, const CPostCut& cut, const std::string& path) {
    if (cut.step) {
        const int step = *cut.step;
        std::erase_if(staging.m_components, [step](const CPostComponentData& c) { return c.m_stepNumber == step; });
        std::erase_if(staging.m_steps, [step](const CPostStepData& s) { return s.m_stepNumber == step; });
    }
    staging.m_componentCount = static_cast<int>(staging.m_components.size());
    staging.m_stepCount = static_cast<int>(staging.m_steps.size());
    const std::string name = std::filesystem::path(path).filename().string();
    platform::MessageBox("The post file " + (name.empty() ? std::string() : "'" + name + "' ") + "ends inside " +
                             (cut.step ? "step " + std::to_string(*cut.step) : std::string("a step")) +
                             ": the steps before it are read.",
                         platform::MB_ICONWARNING);
    return 1;
}

template <typename Read>
int ReadIntoStaging(CPostData* data, Read&& read) {
    if (!data)
        return 0;
    CPostData staging = data->MakeStaging();
    int ok = 0;
    try {
        ok = read(staging);
    } catch (const std::bad_alloc&) {
        platform::MessageBox("Alloc error: component", platform::MB_ICONERROR);
        ok = 0;
    }
    if (ok)
        data->MergeFrom(std::move(staging));
    return ok;
}

} // namespace postProcessor
