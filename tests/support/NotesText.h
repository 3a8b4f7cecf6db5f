#pragma once
// What a reader told: its notes as one text, for tests that compare them.

#include "common/ReadNotes.h"

#include <cstdio>
#include <string>

namespace testsupport {

// One line per note: "line 3: TREE_GAUGE 7: not taken: stays -1".
inline std::string NotesText(const readnotes::CReadNotes& notes) {
    std::string text;
    for (const readnotes::Note& note : notes.Notes())
        text += (text.empty() ? "" : "\n") + ("line " + std::to_string(note.line) + ": " + note.stood + ": " + note.read);
    return text;
}

// Runs `read` while notes are collected on `file`; its result goes to `result`, its notes come back.
template <typename Read>
std::string ToldWhile(std::FILE* file, Read read, int& result) {
    readnotes::CReadNotes notes;
    {
        readnotes::ScopedNotes scope(notes, file);
        result = read();
    }
    return NotesText(notes);
}

} // namespace testsupport
