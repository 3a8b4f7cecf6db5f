#pragma once
// What the three post readers share: a read goes into a staging copy of the post data
// and is merged only when the whole file was read, so a broken file leaves the results
// of earlier files as they were.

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
