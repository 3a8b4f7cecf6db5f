/*
 * Gathers what a result read has to report and shows it in message boxes. Constructing a frame
 * makes it the thread's current one and destroying it restores the one before, so nested frames
 * must end in reverse order. Refuse shows its message at once, while Tell and Cut only store text
 * until Finish joins it into one warning.
 */
#include "results/ResultRead.h"

#include "platform/Platform.h"

#include <cstdio>

namespace postProcessor {

namespace {
thread_local CResultRead* current = nullptr;
} // namespace

CResultRead::CResultRead(std::string kind, std::string path)
    : m_kind(std::move(kind)), m_path(std::move(path)), m_previous(current) {
    current = this;
}

CResultRead::~CResultRead() { current = m_previous; }

CResultRead* CResultRead::Current() { return current; }

std::string CResultRead::FileText() const {
    return "The " + m_kind + " file" + (m_path.empty() ? std::string() : " '" + m_path + "'");
}

// Passes the line through a temporary note list, so that messages and notes shorten text by the
// same rule.
std::string StoodText(std::string_view line) {
    readnotes::CReadNotes shortened;
    shortened.Add(0, line, {});
    return shortened.Notes().front().stood;
}

// The longest result, such as -1.234567891e-308, has 17 characters, well within the buffer.
std::string ShownValue(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

void CResultRead::Tell(long long line, std::string_view stood, std::string read) {
    m_notes.Add(static_cast<long>(line), stood, std::move(read));
}

void CResultRead::Refuse(const std::string& what, long long line, std::string_view stood,
                         const std::string& reason) const {
    std::string text = what + (m_path.empty() ? std::string() : " '" + m_path + "'");
    if (line > 0)
        text += " at line no: " + std::to_string(line);
    const std::string shown = StoodText(stood);
    if (!shown.empty())
        text += "\n\"" + shown + "\"";
    if (!reason.empty())
        text += "\n" + reason;
    platform::MessageBox(text, platform::MB_ICONERROR);
}

void CResultRead::Cut(long long line, const std::string& where, const std::string& kept) {
    if (IsCut())
        return;
    m_cutLine = line;
    m_cutText = FileText() + " ends inside " + where + (line > 0 ? " (line " + std::to_string(line) + ")" : "") +
                ", where a stopped run would leave it: " + kept;
}

void CResultRead::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    if (!IsCut()) {
        m_notes.Show(FileText());
        return;
    }
    std::string text = m_cutText;
    if (!m_notes.Empty())
        text += "\n\n" + m_notes.Message("Before its end, the file");
    platform::MessageBox(text, platform::MB_ICONWARNING);
}

} // namespace postProcessor
