#pragma once
// A two-pane splitter (side by side or one above the other) that can hold a nested
// splitter in a pane, keep several views in one pane and switch between them, hide and
// show one pane, and keep its pane sizes and hidden pane in the profile from one run to
// the next, one value per nesting level.

#include <QSplitter>

#include <array>
#include <vector>

class QStackedWidget;

class ST_SplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit ST_SplitterWnd(int level, QWidget* parent = nullptr);
    // Saves the sizes (and those of the nested splitters) unless they were saved already.
    ~ST_SplitterWnd() override;

    // vertical: panes side by side; otherwise one above the other. A null view leaves the
    // pane empty.
    bool Create(QWidget* firstView, QWidget* secondView, bool vertical);
    // A nested splitter (level + 1) in the pane, holding the two views.
    ST_SplitterWnd* AddSubDivision(int pane, QWidget* firstView, QWidget* secondView, bool vertical);
    // Adds a view to the pane and shows it; returns its index in the pane, or -1.
    int AddView(int pane, QWidget* view);
    // Shows view `index` of the pane; -1 shows the next one, wrapping to the first.
    bool SwitchToView(int pane, int index = -1);

    void ShowPane(int pane, bool show);
    void TogglePane(int pane);
    bool IsPaneHidden(int pane) const;

    // Sizes of pane 0 and pane 1; pane 0 gets its size and pane 1 the rest. The nested
    // splitters keep the sizes they have (the user's, when they dragged them).
    void SetPaneSizes(int size0, int size1);
    // When the splitter grows or shrinks, pane 0 keeps its share of the extent instead of its size.
    void SetKeepShare(bool keep) { m_keepShare = keep; }
    void LoadPaneSizes();
    void SavePaneSizes();
    // While pane 0 is `shown` wide (widened for what it shows now), the profile keeps `stored`
    // for it, so that the next run starts at the width the user had; any other width is kept
    // as it is.
    void KeepStoredSize(int stored, int shown) { m_storedWhile = {stored, shown}; }

    int Level() const { return m_level; }
    bool IsVertical() const { return m_vertical; }
    int PaneSize(int pane) const { return m_paneSize[pane]; }
    ST_SplitterWnd* SubSplitter(int pane) const { return m_pSubSplitter[pane]; }
    QWidget* View(int pane, int index) const;
    int ViewCount(int pane) const;
    int CurrentViewIndex(int pane) const { return m_currentView[pane]; }
    QWidget* CurrentView(int pane) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CaptureSizes();
    void ApplySizes();
    void KeepSizes();
    int& Hidden() { return m_vertical ? m_hiddenCol : m_hiddenRow; }
    int Hidden() const { return m_vertical ? m_hiddenCol : m_hiddenRow; }
    QStackedWidget* Pane(int pane) const { return m_panes[pane]; }

    std::array<ST_SplitterWnd*, 2> m_pSubSplitter{nullptr, nullptr};
    int m_hiddenCol = -1;
    int m_hiddenRow = -1;
    std::array<int, 2> m_paneSize{250, 250};
    std::array<int, 2> m_paneMinSize{200, 200};
    bool m_vertical = true;
    int m_level = 0;
    std::array<std::vector<QWidget*>, 2> m_views;
    std::array<int, 2> m_currentView{0, 0};

    std::array<QStackedWidget*, 2> m_panes{nullptr, nullptr};
    bool m_applyPending = false;
    bool m_keepShare = false;
    bool m_saved = false;
    std::array<int, 2> m_storedWhile{-1, -1};
};
