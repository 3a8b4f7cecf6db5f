/*
 * Gathers notes through two thread-local pointers, the current collector and the file it reads.
 * The scope classes save both pointers, replace them and put them back when they end, so scopes
 * must end in the reverse order of their start. Tell drops its note when no collector is in place;
 * otherwise Add shortens what stood there and stores it. Message turns the stored notes into text
 * for Show.
 */
#include "common/ReadNotes.h"

#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <algorithm>

namespace readnotes {

namespace {
// Neither pointer owns its target: collector and file must outlive the scope that named them.
thread_local CReadNotes* current = nullptr;
thread_local std::FILE* currentFile = nullptr;

// Long lines (a node list, a row of a matrix) are shown by their start.
constexpr std::size_t kShownLength = 60;

std::string Shown(std::string_view text) {
    // Blanks at the end go first, so that they alone never cause the "..." below.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    std::string shown;
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and turning
    // into "?" where char is signed.
    for (char c : text.substr(0, kShownLength))
        shown += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
    if (text.size() > kShownLength)
        shown += "...";
    return shown;
}
} // namespace

void CReadNotes::Add(long line, std::string_view stood, std::string read) {
    m_notes.push_back(Note{line, Shown(stood), std::move(read)});
}

// Appends without sorting or changing line numbers, so the caller must merge the ranges in file
// order.
void CReadNotes::Merge(const CReadNotes& later) {
    m_notes.insert(m_notes.end(), later.m_notes.begin(), later.m_notes.end());
}

std::string CReadNotes::Message(const std::string& what) const {
    if (m_notes.empty())
        return {};
    std::string text = what + " was read otherwise than it stands";
    text += m_notes.size() == 1 ? " in 1 place:\n" : " in " + std::to_string(m_notes.size()) + " places:\n";
    // With 13 notes the loop lists 10 and the text ends in "and 3 more."
    const std::size_t listed = std::min(m_notes.size(), kListedNotes);
    for (std::size_t i = 0; i < listed; ++i) {
        const Note& note = m_notes[i];
        text += "\n";
        if (note.line > 0)
            text += "line " + std::to_string(note.line) + ": ";
        if (!note.stood.empty())
            text += "\"" + note.stood + "\": ";
        text += note.read;
    }
    if (m_notes.size() > listed)
        text += "\n\nand " + std::to_string(m_notes.size() - listed) + " more.";
    return text;
}

void CReadNotes::Show(const std::string& what) const {
    if (!m_notes.empty())
        platform::MessageBox(Message(what), platform::MB_ICONWARNING);
}

ScopedNotes::ScopedNotes(CReadNotes& notes, std::FILE* file) : m_previousNotes(current), m_previousFile(currentFile) {
    current = &notes;
    currentFile = file;
}

ScopedNotes::~ScopedNotes() {
    current = m_previousNotes;
    currentFile = m_previousFile;
}

// The file is taken away along with the collector, so inside this scope CurrentLine returns 0
// without reading the file, and sectionio::Refuse records a refusal that belongs to no file.
ScopedQuiet::ScopedQuiet() : m_previousNotes(current), m_previousFile(currentFile) {
    current = nullptr;
    currentFile = nullptr;
}

ScopedQuiet::~ScopedQuiet() {
    current = m_previousNotes;
    currentFile = m_previousFile;
}

CReadNotes* Current() { return current; }

std::FILE* CurrentFile() { return currentFile; }

long CurrentLine() { return currentFile ? sectionio::LastLineNumber(currentFile) : 0; }

void Tell(long line, std::string_view stood, std::string read) {
    if (current)
        current->Add(line, stood, std::move(read));
}

void Tell(std::string_view stood, std::string read) {
    // The line number is worked out only when a collector exists, because CurrentLine reads the
    // file again from its start.
    if (current)
        current->Add(CurrentLine(), stood, std::move(read));
}

} // namespace readnotes
