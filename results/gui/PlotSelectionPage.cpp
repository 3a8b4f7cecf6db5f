/*
 * Builds the widgets of a result plot page and supplies the steps its derived pages share: running
 * the options dialog, passing on a graph, asking for a save path and reading ticked rows.
 * BuildControls must come first, since the control pointers are null until then. It connects Apply
 * and Save to virtual handlers that the derived page implements, and leaves the other buttons and
 * the lists for that page to connect. The options live in the page, so the dialog opens with the
 * values last accepted.
 */
#include "results/gui/PlotSelectionPage.h"

#include "app/TOLVDoc.h"
#include "app/gui/GraphHandOff.h"
#include "common/GraphData.h"
#include "platform/Platform.h"
#include "results/gui/PostPlotOptionsDlg.h"
#include "results/gui/ResultControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <limits>

namespace postProcessorGUI {

// On a logarithmic axis 1000 becomes 3, while 0 and negative values become NaN. A NaN input fails
// the comparison too and stays NaN, so gaps survive on both kinds of axis.
double AxisValue(double value, bool logarithmic) {
    if (!logarithmic)
        return value;
    return value > 0.0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
}

CPlotSelectionPage::CPlotSelectionPage(CTOLVDoc* doc, QWidget* parent) : COverlapPage(parent), m_pDoc(doc) {}

namespace {

QLabel* Caption(const char* text, const char* id, QWidget* buddy, QWidget* parent) {
    return Named(controlnames::NewCaption(text, buddy, parent), id);
}

} // namespace

void CPlotSelectionPage::BuildControls() {
    // One column, captions above their controls: the page fits the narrow panel.
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_startCombo = Named(new QComboBox(this), "1210");
    m_endCombo = Named(new QComboBox(this), "1215");
    m_dataSetCombo = Named(new QComboBox(this), "1211");
    m_idEdit = Named(new QLineEdit(this), "1182");
    // Sizes the combos by a minimum length and not by their longest entry, so long step texts do
    // not widen the panel.
    for (QComboBox* c : {m_startCombo, m_endCombo, m_dataSetCombo})
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Captions are made after their controls because each one takes its control as buddy.
    m_dataSetLabel = Caption("Data set:", "1237", m_dataSetCombo, this);
    m_idLabel = Caption("ID:", "1093", m_idEdit, this);
    int row = 0;
    // The row number advances twice per pair: captions land on rows 0, 2, 4 and 6, their controls
    // on rows 1, 3, 5 and 7.
    for (auto [label, control] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {Caption("Start time step:", "", m_startCombo, this), m_startCombo},
             {Caption("End time step:", "", m_endCombo, this), m_endCombo},
             {m_dataSetLabel, m_dataSetCombo},
             {m_idLabel, m_idEdit}}) {
        grid->addWidget(label, row++, 0);
        grid->addWidget(control, row++, 0);
    }
    outer->addLayout(grid);

    m_groupList = Named(new QListWidget(this), "1175");
    m_componentList = Named(new QListWidget(this), "1176");
    m_groupLabel = Caption("Group:", "1147", m_groupList, this);
    m_componentLabel = Caption("Component:", "1148", m_componentList, this);
    m_groupsAll = Named(new QPushButton("All", this), "1244");
    m_groupsNone = Named(new QPushButton("None", this), "1245");
    m_componentsAll = Named(new QPushButton("All", this), "1128");
    m_componentsNone = Named(new QPushButton("None", this), "1130");
    // Two "All" and two "None": the accessible names say which list they act on.
    m_groupsAll->setAccessibleDescription("All groups");
    m_groupsNone->setAccessibleDescription("No group");
    m_componentsAll->setAccessibleDescription("All components");
    m_componentsNone->setAccessibleDescription("No component");
    // The stretch of 1 gives both lists an equal share of the spare height.
    auto addList = [&](QLabel* label, QListWidget* list, QPushButton* all, QPushButton* none) {
        outer->addWidget(label);
        outer->addWidget(list, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(all);
        buttons->addWidget(none);
        outer->addLayout(buttons);
    };
    addList(m_groupLabel, m_groupList, m_groupsAll, m_groupsNone);
    addList(m_componentLabel, m_componentList, m_componentsAll, m_componentsNone);

    auto* buttons = new QGridLayout;
    m_apply = Named(new QPushButton("Apply", this), "1243");
    m_options = Named(new QPushButton("Options...", this), "1184");
    m_save = Named(new QPushButton("Save as file...", this), "1111");
    buttons->addWidget(m_apply, 0, 0);
    buttons->addWidget(m_options, 0, 1);
    buttons->addWidget(m_save, 1, 0, 1, 2);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // The calls are virtual, so a click reaches the derived page's own handler.
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply1243(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSaveAsFile(); });
}

// Expects at least one argument to be true; with both false the text would ask for a component.
std::string CPlotSelectionPage::NothingTickedText(bool noGroup, bool noComponent) {
    const char* what = noGroup && noComponent ? "a group and a component"
                       : noGroup              ? "a group"
                                              : "a component";
    return std::string("Nothing is ticked to plot: tick the box of ") + what +
           " (a highlighted row is not plotted), then press Apply.";
}

// The dialog works on copies of the options. They are written back only when it is accepted, so
// cancelling leaves the page's options unchanged.
bool CPlotSelectionPage::OnOptions() {
    CPostPlotOptionsDlg dlg(this);
    dlg.m_analysisKind = m_analysisKind;
    dlg.m_logX = m_logX;
    dlg.m_logY = m_logY;
    dlg.m_harmonicCount = m_harmonicCount;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    m_analysisKind = dlg.m_analysisKind;
    m_logX = dlg.m_logX;
    m_logY = dlg.m_logY;
    m_harmonicCount = dlg.m_harmonicCount;
    return true;
}

// The copy is kept even without a document, so LastGraph works in either case. The leading "::" is
// needed: a plain ShowGraph would find this member and not the global function.
void CPlotSelectionPage::ShowGraph(const GraphData& graph) {
    m_lastGraph = graph;
    if (m_pDoc)
        ::ShowGraph(graph, *m_pDoc);
}

// With the pattern "*.csv", "run1" becomes "run1.csv". A name such as "run.5" counts as having an
// extension and is returned as it is, as is a path without a file name or a filter index out of
// range.
std::string CPlotSelectionPage::WithFilterExtension(const std::string& path,
                                                    const std::vector<platform::FileFilter>& filters, int chosen) {
    std::filesystem::path p(path);
    if (p.has_extension() || p.filename().empty() || chosen < 0 || chosen >= static_cast<int>(filters.size()))
        return path;
    // The first pattern of the filter that names an extension ("*.*" names none).
    for (const std::string& pattern : filters[static_cast<std::size_t>(chosen)].patterns)
        if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 && pattern.find('*', 2) == std::string::npos)
            return path + pattern.substr(1);
    return path;
}

// Gives no value both when there is no dialog service and when no path was chosen, so callers need
// a single test. The filter index starts at 0 and is returned one higher, which OnSaveAsFile needs
// for its signed code.
std::optional<std::pair<std::string, int>> CPlotSelectionPage::AskSavePath(
    const std::string& title, const std::vector<platform::FileFilter>& filters) {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return std::nullopt;
    platform::FileDialogRequest request;
    request.title = title;
    request.filters = filters;
    // The name may be that of a file still to be created.
    request.mustExist = false;
    request.initialPath = platform::ProjectDialogStart("");
    int chosen = 0;
    request.chosenFilter = &chosen;
    const auto path = dialogs->SaveFile(request);
    if (!path)
        return std::nullopt;
    return std::make_pair(WithFilterExtension(*path, filters, chosen), chosen + 1);
}

// Each box that changes makes the list emit itemChanged, so a caller that wants no reaction per
// row must block the list's signals first.
void CPlotSelectionPage::SetChecks(QListWidget* list, bool checked) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Returns row numbers in ascending order and looks at the tick, not the highlight. They serve as
// data indexes only while the list keeps the order in which it was filled.
std::vector<int> CPlotSelectionPage::CheckedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

void CPlotSelectionPage::AddCheckItem(QListWidget* list, const QString& text) { AddCheckEntry(list, text); }

} // namespace postProcessorGUI
