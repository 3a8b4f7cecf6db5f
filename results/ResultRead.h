#pragma once
// The frame of one read of a result file ('output', 'motion' or a post file), shared by every
// result reader so that they speak alike:
//   - a refusal names the file, the line and what stood there, and why;
//   - where a line is read otherwise than it stands (a word read as its leading number, a value
//     after the layout ignored, a line passed over), the reader tells it, and after the read one
//     warning lists each such line (the first ten and how many more);
//   - a file cut short by a stopped run keeps everything read, wherever the cut falls: the reader
//     marks the cut once, and the same warning says where the file ends and what was kept.
// A file written by the solver or by us gives no message.
//
// The frame puts itself in place for its thread while alive, so that the shared checks of the
// post readers (PostReadCommon.h) find it without carrying it through every call.

#include <string>
#include <string_view>

#include "common/ReadNotes.h"

namespace postProcessor {

class CResultRead {
public:
    // `kind` names the file in messages ("output", "motion", "post"); `path` as the user chose it
    // ("" when the caller did not give it).
    CResultRead(std::string kind, std::string path);
    ~CResultRead();
    CResultRead(const CResultRead&) = delete;
    CResultRead& operator=(const CResultRead&) = delete;

    // The frame of the read going on in this thread, or nullptr.
    static CResultRead* Current();

    const std::string& Path() const { return m_path; }
    // "The output file '/p/output'" ("The output file" without a path).
    std::string FileText() const;

    // A line read otherwise than it stands (line 0: none meant).
    void Tell(long long line, std::string_view stood, std::string read);
    bool Told() const { return !m_notes.Empty(); }
    const readnotes::CReadNotes& Notes() const { return m_notes; }

    // The error message of a refused file: `what` opens it ("Error reading output file"), then
    // the file, the line (when > 0) and what stood there, then the reason.
    void Refuse(const std::string& what, long long line, std::string_view stood, const std::string& reason) const;

    // The file ends inside `where` ("step 2", "record 3 of 5") after line `line`, and `kept`
    // says what the read keeps of it. The first cut counts; the read keeps what it read.
    void Cut(long long line, const std::string& where, const std::string& kept);
    bool IsCut() const { return m_cutLine >= 0; }

    // The one warning of a read that keeps what it read: the cut and the notes; nothing for a
    // sound file. Shown once, however often it is called.
    void Finish();

private:
    std::string m_kind;
    std::string m_path;
    readnotes::CReadNotes m_notes;
    long long m_cutLine = -1;
    std::string m_cutText;
    bool m_finished = false;
    CResultRead* m_previous = nullptr;
};

// Shortens a line for a message, as the notes do.
std::string StoodText(std::string_view line);
// A value as a message shows what was read ("%.10g").
std::string ShownValue(double value);

} // namespace postProcessor
