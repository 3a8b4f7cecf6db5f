#pragma once
// The controls that the three result plot pages share (one template): the step range, the
// data set, the id, the group and component check lists, Apply, "Options...", "Save as
// file..." and the All/None buttons, with the plot options and the hand-off of a graph to
// the graph view. Each page hides what it does not use.

#include "common/GraphData.h"
#include "common/gui/OverlapPage.h"

#include <optional>
#include <string>
#include <vector>

class CTOLVDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
struct FileFilter;
}

namespace postProcessorGUI {

class CPlotSelectionPage : public COverlapPage {
    Q_OBJECT
public:
    explicit CPlotSelectionPage(CTOLVDoc* doc, QWidget* parent = nullptr);

    QComboBox* StartStepCombo() const { return m_startCombo; }
    QComboBox* EndStepCombo() const { return m_endCombo; }
    QComboBox* DataSetCombo() const { return m_dataSetCombo; }
    QLineEdit* IdEdit() const { return m_idEdit; }
    QListWidget* GroupList() const { return m_groupList; }
    QListWidget* ComponentList() const { return m_componentList; }
    QPushButton* ApplyPushButton() const { return m_apply; }
    QPushButton* OptionsButton() const { return m_options; }
    QPushButton* SaveButton() const { return m_save; }

    // The plot options.
    int m_logX = 0;
    int m_logY = 0;
    int m_analysisKind = 0; // 0 time response, 1 power spectrum
    int m_harmonicCount = 0;

    // The buttons' handlers.
    virtual void OnApply1243() = 0;
    virtual void OnSaveAsFile() = 0;
    // "Options...": true when the dialog ended with OK.
    bool OnOptions();
    // The table of the graph last handed to the graph view.
    const GraphData& LastGraph() const { return m_lastGraph; }

protected:
    void BuildControls();
    // Graph to the graph view (and a copy on the clipboard).
    void ShowGraph(const GraphData& graph);
    // The save dialog; the path and the chosen filter's number (1 for the first). A name typed
    // without an extension takes that of the chosen filter.
    std::optional<std::pair<std::string, int>> AskSavePath(const std::string& title,
                                                            const std::vector<platform::FileFilter>& filters);
    // `path` with the extension of filter `chosen` (from 0) added when its name has none.
    static std::string WithFilterExtension(const std::string& path, const std::vector<platform::FileFilter>& filters,
                                           int chosen);
    void SetChecks(QListWidget* list, bool checked);
    // What Apply wants ticked before it can draw, in words.
    static std::string NothingTickedText(bool noGroup, bool noComponent);
    static constexpr const char* kSpectrumNeedsStepsText =
        "A spectrum needs two steps or more: choose an end time step after the start time step.";
    static std::vector<int> CheckedRows(const QListWidget* list);
    static void AddCheckItem(QListWidget* list, const QString& text);

    CTOLVDoc* m_pDoc;
    QComboBox* m_startCombo = nullptr;
    QComboBox* m_endCombo = nullptr;
    QComboBox* m_dataSetCombo = nullptr;
    QLabel* m_dataSetLabel = nullptr;
    QLineEdit* m_idEdit = nullptr;
    QLabel* m_idLabel = nullptr;
    QListWidget* m_groupList = nullptr;
    QListWidget* m_componentList = nullptr;
    QLabel* m_groupLabel = nullptr;
    QLabel* m_componentLabel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_options = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_groupsAll = nullptr;
    QPushButton* m_groupsNone = nullptr;
    QPushButton* m_componentsAll = nullptr;
    QPushButton* m_componentsNone = nullptr;
    GraphData m_lastGraph;
};

// Base-10 logarithm for a logarithmic axis; a value it cannot take leaves a gap (NaN).
double AxisValue(double value, bool logarithmic);

} // namespace postProcessorGUI
