#include "common/gui/StatusProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <chrono>

CStatusProgress::CStatusProgress(QStatusBar* statusBar, const QString& idleText)
    : QObject(statusBar), m_statusBar(statusBar), m_idleText(idleText) {
    m_pane = new QWidget(statusBar);
    auto* layout = new QHBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(idleText, m_pane);
    m_bar = new QProgressBar(m_pane);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->hide();
    layout->addWidget(m_label, 0);
    layout->addWidget(m_bar, m_sizePercent);
    layout->addStretch(100 - m_sizePercent);
    statusBar->addWidget(m_pane, 1);
    Layout();
}

CStatusProgress::~CStatusProgress() {
    if (platform::Current().progress == this) {
        platform::Services s = platform::Current();
        s.progress = nullptr;
        platform::Install(s);
    }
}

void CStatusProgress::Layout() {
    auto* layout = static_cast<QHBoxLayout*>(m_pane->layout());
    // The bar starts four blanks behind the text and takes its share of the rest.
    const int blank = m_label->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    layout->setSpacing(m_label->text().isEmpty() ? 0 : 4 * blank);
    layout->setStretch(1, m_sizePercent);
    layout->setStretch(2, 100 - m_sizePercent);
    const int h = m_pane->height() > 0 ? m_pane->height() : m_label->sizeHint().height();
    m_bar->setMaximumHeight(h - 2 * (h / 10));
}

QString CStatusProgress::PaneText() const { return m_label->text(); }

void CStatusProgress::Begin(const std::string& text) {
    m_savedTexts.push_back(m_label->text());
    if (++m_active == 1) {
        // A read shows its text once it has run a second, when the user starts to wait for it: a
        // shorter one would only make it flash, and each paint of the window (a whole
        // composition through GL, up to a tenth of a second on a busy machine) would hold back
        // the new mesh's first frame.
        m_pumped = true;
        m_nextPump = std::chrono::steady_clock::now() + kFirstPumpDelay;
        HoldWindowPaint(true);
    }
    SetBarValue(0);
    m_label->setText(QString::fromStdString(text));
    // Sized before it shows: a bar taller than the pane would grow the status bar, and with it
    // resize and redraw every view above.
    Layout();
    m_bar->show();
    m_label->update();
}

void CStatusProgress::SetPos(int percent, const std::string& text) {
    if (m_active == 0)
        return;
    m_label->setText(QString::fromStdString(text));
    SetBarValue(std::clamp(percent, 0, 100));
    Layout();
}

void CStatusProgress::SetBarValue(int value) {
    // The bar would repaint itself at once, and with it the whole window: it is drawn at the
    // next pump instead, like the text.
    m_bar->setUpdatesEnabled(false);
    m_bar->setValue(value);
    m_bar->setUpdatesEnabled(true);
    m_bar->update();
}

void CStatusProgress::End() {
    if (m_active == 0)
        return;
    --m_active;
    QString saved = m_savedTexts.isEmpty() ? m_idleText : m_savedTexts.takeLast();
    if (m_active == 0) {
        m_bar->hide();
        saved = m_idleText;
        HoldWindowPaint(false);
    }
    m_label->setText(saved);
    Layout();
    m_label->update();
    if (!InLongOperation())
        emit longOperationEnded();
}

void CStatusProgress::HoldWindowPaint(bool hold) {
    if (!hold) {
        // Each widget held asks for its repaint as its updates come back.
        for (const QPointer<QWidget>& w : m_held)
            if (w)
                w->setUpdatesEnabled(true);
        m_held.clear();
        return;
    }
    // The GL views: each of their frames costs a whole scene, and the model they draw is half
    // read. Other widgets paint only what changed, which during a read is the status bar (and
    // a window shown just before the read, which has not been painted yet).
    QWidget* window = m_statusBar ? m_statusBar->window() : nullptr;
    if (!window)
        return;
    for (QOpenGLWidget* w : window->findChildren<QOpenGLWidget*>()) {
        if (w->isWindow() || !w->updatesEnabled())
            continue;
        w->setUpdatesEnabled(false);
        m_held.emplace_back(w);
    }
}

void CStatusProgress::PumpPendingMessages() {
    // A read steps far more often than the eye needs, and painting a window that holds a GL
    // view (composed through a texture of the whole window, even when only the status bar
    // changed) can cost more than the read itself: pump only when the last pump's cost is
    // repaid many times over.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (m_pumped && now < m_nextPump)
        return;
    ++m_pumpDepth;
    // Painting (of the status bar alone while a bar is shown), timers and a close request go
    // through; clicks and keys wait for the read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --m_pumpDepth;
    const Clock::time_point done = Clock::now();
    m_pumped = true;
    m_nextPump = done + std::max<Clock::duration>(kMinPumpInterval, 25 * (done - now));
}

void CStatusProgress::PumpAllMessages() {
    ++m_pumpDepth;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --m_pumpDepth;
}

void CStatusProgress::SetSizePercent(int percent) {
    m_sizePercent = std::clamp(percent, 0, 100);
    Layout();
}
