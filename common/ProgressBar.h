#pragma once
// Progress of a long read in the status bar. A bar lives on the reader's stack: it shows
// when created, is stepped and re-texted while reading, and its destructor hides it and
// gives the pane back its text. Without a status bar every call does nothing.
//
// Readers step it once per hundredth of the work (it then shows the progress), or once
// per block of records: stepping past the maximum starts the bar over, so it then serves
// as an activity indicator for reads of any length.

#include <string>

namespace platform {
class IProgress;
}

class CProgressBar {
public:
    CProgressBar() = default; // empty; Create follows
    CProgressBar(const std::string& text, int sizePercent = 40, int maxValue = 100, bool smooth = false,
                 int pane = 0);
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    // False when there is no status bar.
    bool Create(const std::string& text, int sizePercent = 40, int maxValue = 100, bool smooth = false,
                int pane = 0);
    void SetText(const std::string& text);
    void StepIt();
    bool SetRange(int low, int high, int step = 1);
    void SetStep(int step);
    void SetPos(int pos);
    void OffsetPos(int delta);
    void SetSize(int percent);
    // Hides the bar and gives the pane back its text.
    void Clear();

    int GetPos() const { return m_pos; }
    const std::string& GetText() const { return m_text; }
    bool IsCreated() const { return m_progress != nullptr; }

private:
    void Show();

    platform::IProgress* m_progress = nullptr;
    std::string m_text;
    int m_sizePercent = 40;
    int m_pane = 0;
    int m_low = 0;
    int m_high = 100;
    int m_step = 1;
    int m_pos = 0;
};

// Lets pending window events through (painting, timers, a close request) while a long
// read runs on the UI thread; user input waits until the read has ended. Returns 1.
int PumpPendingMessages();
