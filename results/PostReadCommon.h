#pragma once
// What the three post readers share: a read goes into a staging copy of the post data
// and is merged only when the whole file was read, so a broken file leaves the results
// of earlier files as they were.

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "results/PostData.h"

namespace postProcessor {

inline constexpr const char* kPostOverflowText = "Post data array overflow.";
inline constexpr const char* kPostEndOfFileText = "Unexpected end of file inside a data block.";

inline void ReportPostError(const std::string& what) {
    platform::MessageBox("Error reading post data file: " + what, platform::MB_ICONERROR);
}

// A result value for the float tables: false after the message naming the line when the
// text was no number as a whole ("1x", "nan", "inf", 1e400) or the value is beyond float range,
// which a float would hold as inf.
template <typename Reader>
bool AcceptPostValue(Reader& reader, double value, float& out) {
    if (reader.BadNumber() || !(std::fabs(value) <= std::numeric_limits<float>::max())) {
        ReportPostError("Value out of range or not a number at line no: " + std::to_string(reader.m_lineCount));
        return false;
    }
    out = static_cast<float>(value);
    return true;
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
