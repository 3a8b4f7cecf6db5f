#pragma once
// The list page of the first panel: one grid row per material, field source, coordinate
// system, motion, time evolution or B-H curve, with Add (a popup of kinds where there are
// several), Delete, and a row click that opens the item's editor in the second panel. The
// editors refresh their row through UpdateItem after their Apply.
//
// The item editor edits an element of the list in place, so it is closed before the list
// changes under it (Add, Delete; New and Open close every page).

#include "app/ListEdit.h"
#include "common/gui/OverlapPage.h"

#include <QPointer>

class CTOLVDoc;
class CTableCtrl;
class CSecondPanelView;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

class CListEditDlg : public COverlapPage {
    Q_OBJECT
public:
    CListEditDlg(CTOLVDoc* doc, int kind);

    int Kind() const { return m_nKind; }

    // Rewrites row `index` from its item (the editors pass the index of the item they edit);
    // -1 takes the selected row. Nothing for a row outside the list.
    void UpdateItem(int index = -1);

    // The handlers of the page's buttons, the grid's click and the popup's commands.
    void OnAdd();
    void OnNewItem(int command);
    void OnDelete();
    void OnClickList();
    void OnEdit();
    void OnExtendTotal();

    CTableCtrl* List() const { return m_list; }
    QLabel* Title() const { return m_title; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* EditButton() const { return m_edit; }
    QCheckBox* ExtendTotalBox() const { return m_extendTotal; }
    // The Add popup while it is open.
    QMenu* Popup() const;

protected:
    bool OnInitDialog() override;
    bool KeepsItsHeight() const override { return true; }
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void FillRow(int index, bool insert);
    void ApplyDeleteState(std::optional<bool> enabled);
    // The item-editor row of this window; null when the page is not in one.
    CSecondPanelView* SecondPanel() const;
    void CloseItemEditor();
    void ShowEditor(int editorKind, int index);
    // Before the item editor goes: asks about its changes not applied yet. False when the user
    // keeps it; the row of the item it edits is then selected again.
    bool LeaveItemEditor();
    void RefreshCommandState();

    CTOLVDoc* m_pDoc;
    int m_nKind;
    listEdit::CListEdit m_core;
    CTableCtrl* m_list = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
    QCheckBox* m_extendTotal = nullptr;
    int m_bExtendTotal = 0;
    QPointer<QMenu> m_popup;
};

// For the item editors after their Apply: the list page of the window that holds `editor`
// rewrites row `index` when it is the list of `listKind` (the page of another list may have
// replaced it meanwhile), and the first panel is repainted.
void RefreshListRow(QWidget* editor, int listKind, int index);
