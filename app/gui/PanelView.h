#pragma once
// The two panel views of the main window: the first panel under the command tree and the
// item-editor row at the bottom. Each owns at most one page; showing another destroys the
// old one. Which page a kind shows is looked up in a registry, so a page registers its kind
// (in app/gui/PanelPages.cpp) without touching the views. A kind without a page shows nothing.

#include "app/CommandTarget.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <vector>

class COverlapPage;
class QAbstractButton;
class QPushButton;
class CSecondPanelView;
class CTOLVDoc;

// What both panel views share: one owned page, replaced or closed.
class CPageHost : public QScrollArea, public CCommandTarget {
    Q_OBJECT
public:
    explicit CPageHost(CTOLVDoc* doc, QWidget* parent = nullptr);
    ~CPageHost() override;

    COverlapPage* Page() const { return m_pPage; }
    int Kind() const { return m_nKind; }
    CTOLVDoc* Document() const { return m_pDoc; }

    // Closes the page shown, committing nothing: it is muted and hidden at once (its pending
    // edits go nowhere) and deleted once control is back in the event loop, so a page may
    // cause its own replacement. The view is empty afterwards.
    void ClosePage();

    // Before the page shown goes or is hidden: where it holds changes not yet applied (its
    // Apply enabled), asks "Apply the changes to <caption>?" with Apply, Discard and Cancel.
    // Apply applies them (a value the page refuses keeps it); Discard marks the page
    // unchanged. True when the page may go; false on Cancel or a refused Apply.
    bool ResolvePendingEdits();
    bool HasPendingEdits() const;
    // The page's caption as the user sees it (the tree item's or the list row's text).
    QString PageCaption() const { return m_caption; }

    // The other panel view (set by the main frame): the list page opens its item editors
    // there, and an item editor refreshes its row in the list page here.
    void SetPartner(CPageHost* partner) { m_pPartner = partner; }
    CPageHost* Partner() const { return m_pPartner; }

    // The panel view a page (or any widget inside it) is shown in; null when none.
    static CPageHost* HostOf(const QWidget* widget);

    // The size the view needs to show `page` whole, without scrolling.
    QSize NeededSize(const COverlapPage* page) const;
    // The page's Apply: the button the page set, else its button of that text (also while the
    // view holds it under the page); null when none.
    static QAbstractButton* ApplyOf(const COverlapPage* page);
    // The page's Apply, where the user sees it: in its place on the page, or, while the page is
    // taller than the view, held in a row kept in sight under it (the same button, so that there
    // is one Apply, and one that a screen reader finds where it shows); null when none.
    QAbstractButton* ShownApply() const;

signals:
    // A page was put in the view and shown.
    void PageShown(COverlapPage* page);

protected:
    // Shows `page` (null: nothing) as the page of `kind`; the old page is closed first.
    void SetPage(COverlapPage* page, int kind, const QString& caption);
    void resizeEvent(QResizeEvent* event) override;
    // The page grows or shrinks after it was shown (its layout settles, a part of it shows or
    // hides): its Apply is held, or given back, then too.
    bool eventFilter(QObject* watched, QEvent* event) override;

    CTOLVDoc* m_pDoc;

private:
    // Holds the page's Apply under the view while its place on the page is out of sight, and
    // gives it back when the place shows.
    void UpdateApplyBar();
    void HoldApply(QAbstractButton* apply);
    // A list page keeps its height, so that its buttons and a few rows stay in reach.
    void KeepPageHeight();
    void ReturnApply();

    CPageHost* m_pPartner = nullptr;
    QWidget* m_applyBar = nullptr;
    // The page's Apply while it is held under the view, and what keeps its place on the page.
    QPointer<QAbstractButton> m_heldApply;
    QPointer<QWidget> m_applyPlace;
    bool m_bPlacingApply = false;
    COverlapPage* m_pPage = nullptr;
    int m_nKind = 0;
    QString m_caption;
};

// The kinds of a registry that hold a factory, in ascending order.
template <class Registry>
std::vector<int> KindsWithFactory(const Registry& registry) {
    std::vector<int> kinds;
    for (const auto& [kind, factory] : registry)
        if (factory)
            kinds.push_back(kind);
    return kinds;
}

class CPanelView : public CPageHost {
    Q_OBJECT
public:
    // Makes the page of a kind, built and shown by the view; null to show nothing for the
    // model as it stands.
    using PageFactory = std::function<COverlapPage*(CTOLVDoc& doc, int kind, CPanelView& view)>;
    static void RegisterPage(int kind, PageFactory factory);
    static void UnregisterPage(int kind);
    // The kinds that have a page, in ascending order.
    static std::vector<int> RegisteredKinds();

    explicit CPanelView(CTOLVDoc* doc, QWidget* parent = nullptr);

    // Replaces the page by that of a PanelKind, called `caption` where it asks about unapplied
    // changes; returns 1. The caller has resolved the old page's changes (ResolvePendingEdits).
    int ShowPanel(int kind, const QString& caption = {});

    // The item-editor row beside this panel; null when the frame set none.
    CSecondPanelView* SecondPanel() const;

signals:
    // ShowPanel has put the page of a kind in the view, or left it empty.
    void PanelShown();

private:
    // The page of `kind` for the model as it stands, built; null for none.
    COverlapPage* MakePage(int kind);
};

// From a page of the first panel: the item-editor row, where it opens an item's editor.
CSecondPanelView* SecondPanelOf(const QWidget* page);


// Registers the pages of the program (app/gui/PanelPages.cpp); runs once, however often called.
void RegisterPanelPages();
