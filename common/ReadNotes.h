#pragma once
// What a reader read otherwise than the file holds.
//
// Readers open what the solver opens: a value out of range that the solver maps to its default, a
// value after a line's layout, a line outside any block, a section left out at the end. Where such
// a reading changes or drops what the file holds, the reader adds one note, and after the read the
// user gets one message for the file that lists the notes (the first ten and how many more). A
// file written by us or by the solver gives no note.
//
// The readers of the project's sections share one collector without carrying it through every
// call: the open puts a CReadNotes in place for its thread with ScopedNotes, and the sections call
// Tell. Readers that run on several threads keep a CReadNotes per range and Merge them in order.
//
//     readnotes::CReadNotes notes;
//     {
//         readnotes::ScopedNotes scope(notes, file);
//         ReadSections(file);            // ... readnotes::Tell(line, "TRANSIENT 5 read as 0");
//     }
//     notes.Show("The project file " + path);

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace readnotes {

struct Note {
    long line = 0;     // 1 for the first line of the file; 0 where no line is meant
    std::string stood; // what stood there, as written (shortened when long)
    std::string read;  // what was read instead: "read as 0", "passed over", ...
};

class CReadNotes {
public:
    void Add(long line, std::string_view stood, std::string read);
    // Notes of a later part of the same file (threaded readers), kept in line order.
    void Merge(const CReadNotes& later);
    bool Empty() const { return m_notes.empty(); }
    std::size_t Count() const { return m_notes.size(); }
    const std::vector<Note>& Notes() const { return m_notes; }
    void Clear() { m_notes.clear(); }

    // "<what> was read otherwise than it stands in 3 places:" and one line per note, the first
    // ten and how many more; "" when there is no note. `what` names the file ("The project file
    // /p/a.vdr").
    std::string Message(const std::string& what) const;
    // Shows Message as one warning, when there is a note.
    void Show(const std::string& what) const;

private:
    std::vector<Note> m_notes;
};

// How many notes a message lists before it says how many more there are.
constexpr std::size_t kListedNotes = 10;

// While alive, Tell on this thread adds to `notes`; `file` (may be null) gives the line numbers of
// the calls that name none. Scopes nest: the inner one collects until it ends.
class ScopedNotes {
public:
    explicit ScopedNotes(CReadNotes& notes, std::FILE* file = nullptr);
    ~ScopedNotes();
    ScopedNotes(const ScopedNotes&) = delete;
    ScopedNotes& operator=(const ScopedNotes&) = delete;

private:
    CReadNotes* m_previousNotes;
    std::FILE* m_previousFile;
};

// The collector of this thread, or nullptr when no reader collects.
CReadNotes* Current();

// Adds a note to this thread's collector (nothing without one). Without a line number the line
// last read from the collector's file is meant.
void Tell(long line, std::string_view stood, std::string read);
void Tell(std::string_view stood, std::string read);

// The number of the line last read from the collector's file (0 without one).
long CurrentLine();
// The collector's file (nullptr without one).
std::FILE* CurrentFile();

// While alive, Tell on this thread is not collected: a reader that tries a line one way, then
// another, probes without telling.
class ScopedQuiet {
public:
    ScopedQuiet();
    ~ScopedQuiet();
    ScopedQuiet(const ScopedQuiet&) = delete;
    ScopedQuiet& operator=(const ScopedQuiet&) = delete;

private:
    CReadNotes* m_previousNotes;
    std::FILE* m_previousFile;
};

} // namespace readnotes
