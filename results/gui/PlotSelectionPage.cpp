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
#include <limits>

namespace postProcessorGUI {

double AxisValue(double value, bool logarithmic) {
    if (!logarithmic)
        return value;
    return value > 0.0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
}

CPlotSelectionPage::CPlotSelectionPage(CTOLVDoc* doc, QWidget* parent) : COverlapPage(parent), m_pDoc(doc) {}

namespace {

QLabel* Caption(const char* text, const char* id, QWidget* buddy, QWidget* parent) {
    return Named(postProcessorGUI::Caption(text, buddy, parent), id);
}

} // namespace

void CPlotSelectionPage::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_startCombo = Named(new QComboBox(this), "1210");
    m_endCombo = Named(new QComboBox(this), "1215");
    m_dataSetCombo = Named(new QComboBox(this), "1211");
    m_idEdit = Named(new QLineEdit(this), "1182");
    grid->addWidget(Caption("Start time step:", "", m_startCombo, this), 0, 0);
    grid->addWidget(m_startCombo, 0, 1);
    grid->addWidget(Caption("End time step:", "", m_endCombo, this), 1, 0);
    grid->addWidget(m_endCombo, 1, 1);
    m_dataSetLabel = Caption("Data set:", "1237", m_dataSetCombo, this);
    grid->addWidget(m_dataSetLabel, 2, 0);
    grid->addWidget(m_dataSetCombo, 2, 1);
    m_idLabel = Caption("ID:", "1093", m_idEdit, this);
    grid->addWidget(m_idLabel, 3, 0);
    grid->addWidget(m_idEdit, 3, 1);
    outer->addLayout(grid);

    auto* lists = new QGridLayout;
    m_groupList = Named(new QListWidget(this), "1175");
    m_componentList = Named(new QListWidget(this), "1176");
    m_groupLabel = Caption("Group:", "1147", m_groupList, this);
    m_componentLabel = Caption("Component:", "1148", m_componentList, this);
    lists->addWidget(m_groupLabel, 0, 0);
    lists->addWidget(m_componentLabel, 0, 1);
    lists->addWidget(m_groupList, 1, 0);
    lists->addWidget(m_componentList, 1, 1);
    m_groupsAll = Named(new QPushButton("All", this), "1244");
    m_groupsNone = Named(new QPushButton("None", this), "1245");
    m_componentsAll = Named(new QPushButton("All", this), "1128");
    m_componentsNone = Named(new QPushButton("None", this), "1130");
    // Two "All" and two "None": the accessible names say which list they act on.
    m_groupsAll->setAccessibleName("All groups");
    m_groupsNone->setAccessibleName("No group");
    m_componentsAll->setAccessibleName("All components");
    m_componentsNone->setAccessibleName("No component");
    auto* gb = new QHBoxLayout;
    gb->addWidget(m_groupsAll);
    gb->addWidget(m_groupsNone);
    auto* cb = new QHBoxLayout;
    cb->addWidget(m_componentsAll);
    cb->addWidget(m_componentsNone);
    lists->addLayout(gb, 2, 0);
    lists->addLayout(cb, 2, 1);
    outer->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    m_apply = Named(new QPushButton("Apply", this), "1243");
    m_options = Named(new QPushButton("Options...", this), "1184");
    m_save = Named(new QPushButton("Save as file...", this), "1111");
    buttons->addWidget(m_apply);
    buttons->addWidget(m_options);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);

    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply1243(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSaveAsFile(); });
}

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

void CPlotSelectionPage::ShowGraph(const GraphData& graph) {
    m_lastGraph = graph;
    if (m_pDoc)
        ::ShowGraph(graph, *m_pDoc);
}

std::optional<std::pair<std::string, int>> CPlotSelectionPage::AskSavePath(
    const std::string& title, const std::vector<platform::FileFilter>& filters, const std::string& defaultSuffix) {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return std::nullopt;
    platform::FileDialogRequest request;
    request.title = title;
    request.filters = filters;
    request.mustExist = false;
    request.defaultSuffix = defaultSuffix;
    int chosen = 0;
    request.chosenFilter = &chosen;
    const auto path = dialogs->SaveFile(request);
    if (!path)
        return std::nullopt;
    return std::make_pair(*path, chosen + 1);
}

void CPlotSelectionPage::SetChecks(QListWidget* list, bool checked) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> CPlotSelectionPage::CheckedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

void CPlotSelectionPage::AddCheckItem(QListWidget* list, const QString& text) { AddCheckEntry(list, text); }

} // namespace postProcessorGUI
