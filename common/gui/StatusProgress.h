#pragma once
// The status bar's progress: a text and a bar in the message pane while a long read runs,
// and the pump that keeps the window painted meanwhile without taking user input.

#include "platform/Platform.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

class CStatusProgress : public QObject, public platform::IProgress {
    Q_OBJECT
public:
    // Puts its widgets into the message pane of the status bar, showing idleText there.
    CStatusProgress(QStatusBar* statusBar, const QString& idleText);
    // Withdraws itself from the platform layer when it is installed there.
    ~CStatusProgress() override;

    void Begin(const std::string& text) override;
    void SetPos(int percent, const std::string& text) override;
    void End() override;
    // Paces itself: a pump that comes too soon after the last one returns at once. While a
    // bar is shown the GL views of the window hold their picture until the read has ended.
    void PumpPendingMessages() override;
    void SetSizePercent(int percent) override;
    void PumpAllMessages() override;
    bool QuitRequested() const override { return m_quitRequested; }
    void SetQuitRequested(bool on) { m_quitRequested = on; }

    // A read is under way: a bar is shown or the pump is running.
    bool InLongOperation() const { return m_active > 0 || m_pumpDepth > 0; }
    QString PaneText() const;
    QProgressBar* Bar() const { return m_bar; }

signals:
    void longOperationEnded();

private:
    void Layout();
    void SetBarValue(int value);
    void HoldWindowPaint(bool hold);

    QStatusBar* m_statusBar = nullptr;
    QWidget* m_pane = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QString m_idleText;
    QStringList m_savedTexts;
    int m_active = 0;
    int m_pumpDepth = 0;
    int m_sizePercent = 40;
    bool m_quitRequested = false;
    std::vector<QPointer<QWidget>> m_held; // the GL views whose painting waits for the read
    // The pump's pace: the next pump not before m_nextPump, once a pump has run; a read's first
    // pump waits longer.
    static constexpr std::chrono::milliseconds kMinPumpInterval{250};
    static constexpr std::chrono::milliseconds kFirstPumpDelay{1000};
    bool m_pumped = false;
    std::chrono::steady_clock::time_point m_nextPump{};
};
