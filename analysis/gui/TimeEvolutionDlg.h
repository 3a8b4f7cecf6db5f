#pragma once
// The page of one time evolution in the item-editor row: its time id, its kind (equation, data
// table, harmonic or hand-written lines), the grid of the kind's parameters, points or lines, and
// the graph of the function, handed to the graph view. The page works on a copy: the grid is
// plotted without touching the time evolution, and only Apply stores it.

#include "analysis/TimeEvolution.h"
#include "analysis/TimeFunctionPlot.h"
#include "common/gui/OverlapPage.h"

#include <functional>

class CTOLVDoc;
class CTableCtrl;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CTimeEvolutionDlg : public COverlapPage {
    Q_OBJECT
public:
    CTimeEvolutionDlg(CTOLVDoc* doc, CTimeEvolution* timeEvolution);

    void SetOnApplied(std::function<void()> onApplied) { m_onApplied = std::move(onApplied); }

    QListWidget* KindList() const { return m_kinds; }
    CTableCtrl* Grid() const { return m_grid; }
    QLineEdit* IdEdit() const { return m_idEdit; }
    QLineEdit* CycleEdit() const { return m_cycleEdit; }

    void OnSelectKind();
    void OnAdd();
    void OnDelete();
    void OnLoadTable();
    // Draws the grid's function and hands it to the graph view; the points drawn.
    void Plot();
    const std::vector<CPair>& PlotPointsShown() const { return m_points; }

    static constexpr int kKinds[4] = {TIME_EVOLUTION_EQUATION, TIME_EVOLUTION_TABLE, TIME_EVOLUTION_HARMONIC,
                                      TIME_EVOLUTION_HANDWRITTEN};

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    void ShowKindGrid(int row);
    // The grid's values into `te` (of the row's kind); false (with a message) when a cell is no number.
    bool TakeGrid(CTimeEvolution& te, bool quiet) const;
    void UpdateDeleteButton();

    CTOLVDoc* m_doc;
    CTimeEvolution* m_te;
    std::function<void()> m_onApplied;
    int m_kindRow = 0;
    int m_timeId = 1;
    double m_cycle = 0;
    std::vector<CPair> m_points;
    QLineEdit* m_idEdit = nullptr;
    QListWidget* m_kinds = nullptr;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_load = nullptr;
    QLabel* m_equation = nullptr;
    QLabel* m_cycleLabel = nullptr;
    QLineEdit* m_cycleEdit = nullptr;
};
