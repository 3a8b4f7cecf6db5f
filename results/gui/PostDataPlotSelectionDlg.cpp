/*
 * Lets the user choose a step range, a component and a node or element id, then draws the value
 * over those steps as a time curve or an amplitude spectrum and saves the series as text.
 * OnInitDialog fills the combos from the post data, and the change handlers then enable Apply.
 * OnApply1243 turns the combo positions into step and component members, after which a graph
 * builder reads the id with UpdateData and collects the numbers through Values. Saving reads the
 * same members. m_listed maps combo positions to component indexes, and m_filling mutes the
 * handlers while code refills a combo.
 */
#include "results/gui/PostDataPlotSelectionDlg.h"

#include "common/GraphData.h"
#include "platform/Platform.h"
#include "results/PostData.h"
#include "results/ResultFile.h"
#include "results/SeriesSpectrum.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace postProcessorGUI {

// The data pointer is kept but not owned. No control exists until OnInitDialog builds them.
PostDataPlotSelectionDlg::PostDataPlotSelectionDlg(postProcessor::CPostData* data, CTOLVDoc* doc, QWidget* parent)
    : CPlotSelectionPage(doc, parent), m_pData(data) {
    setObjectName("PostDataPlotSelectionDlg");
}

bool PostDataPlotSelectionDlg::OnInitDialog() {
    BuildControls();
    // This page selects by combo and id, so the base page's group and component lists stay out of
    // sight. They exist only after BuildControls.
    for (QWidget* w : std::initializer_list<QWidget*>{m_groupLabel, m_componentLabel, m_groupList, m_componentList,
                                                      m_groupsAll, m_groupsNone, m_componentsAll, m_componentsNone})
        w->hide();
    const postProcessor::CPostData& d = *m_pData;
    m_component = d.m_contourComponent;
    m_firstStep = d.m_firstStep;
    m_lastStep = d.m_lastStep;
    m_filling = true;
    for (const auto& step : d.m_steps) {
        const QString label = step.m_label.empty() ? QString("Step %1").arg(step.m_stepNumber)
                                                   : QString::fromStdString(step.m_label);
        m_startCombo->addItem(label);
        m_endCombo->addItem(label);
    }
    // The combos open on the whole series. Without steps, count() - 1 is -1, which selects
    // nothing.
    m_endCombo->setCurrentIndex(m_endCombo->count() - 1);
    m_startCombo->setCurrentIndex(m_startCombo->count() > 0 ? 0 : -1);
    // Reads the start combo, so the start step must be selected before this call.
    ListComponents();
    // Preselects the data's contour component if the start step has it, else the first entry. With
    // m_listed {4, 5, 6} and component 5, the position is 1.
    int position = -1;
    for (std::size_t p = 0; p < m_listed.size(); ++p)
        if (m_listed[p] == m_component)
            position = static_cast<int>(p);
    m_dataSetCombo->setCurrentIndex(position >= 0 ? position : (m_dataSetCombo->count() > 0 ? 0 : -1));
    m_filling = false;

    // Connected after the combos are filled, so the first fill does not reach these handlers.
    connect(m_startCombo, &QComboBox::currentIndexChanged, this, [this] { OnStartStepChanged(); });
    connect(m_endCombo, &QComboBox::currentIndexChanged, this, [this] { OnEndStepChanged(); });
    connect(m_dataSetCombo, &QComboBox::currentIndexChanged, this, [this](int p) {
        if (m_filling)
            return;
        // Kept current between Applies because DoDataExchange takes the id limit from this
        // component.
        if (p >= 0 && p < static_cast<int>(m_listed.size()))
            m_component = m_listed[static_cast<std::size_t>(p)];
        m_apply->setEnabled(true);
    });
    // textEdited reports typing but not text set by code, so showing the id does not enable Apply.
    connect(m_idEdit, &QLineEdit::textEdited, this, [this] { m_apply->setEnabled(true); });
    connect(m_options, &QPushButton::clicked, this, [this] {
        if (OnOptions())
            m_apply->setEnabled(true);
    });
    UpdateData(false);
    m_apply->setEnabled(false);
    m_save->setEnabled(false);
    return true;
}

bool PostDataPlotSelectionDlg::DoDataExchange(bool save) {
    // MaxId indexes m_components without a check, so an invalid component must take this branch,
    // which sets no upper limit.
    if (!save || m_component < 0 || static_cast<std::size_t>(m_component) >= m_pData->m_components.size())
        return ExchangeInt(save, m_idEdit, m_id);
    // Only an id of the mesh has values to plot: a node id for node values, else an element id.
    const int maxId = MaxId();
    return maxId >= 1 ? ExchangeInt(save, m_idEdit, m_id, 1, maxId) : ExchangeInt(save, m_idEdit, m_id);
}

// Needs a valid m_component; both callers test it first. Location 0 means node values, and other
// locations use element ids.
int PostDataPlotSelectionDlg::MaxId() const {
    const postProcessor::CPostData& d = *m_pData;
    return d.m_components[static_cast<std::size_t>(m_component)].m_location == 0 ? d.Mesh().m_maxNodeId
                                                                               : d.Mesh().m_maxElementId;
}

// Components belong to one step and are matched by step number, not by position: if the third step
// has number 30, the components with number 30 are listed. Clearing and filling the combo raises
// change signals, so callers set m_filling first.
void PostDataPlotSelectionDlg::ListComponents() {
    m_listed.clear();
    m_dataSetCombo->clear();
    const int start = m_startCombo->currentIndex();
    if (start < 0 || start >= static_cast<int>(m_pData->m_steps.size()))
        return;
    const int stepNumber = m_pData->m_steps[static_cast<std::size_t>(start)].m_stepNumber;
    for (std::size_t i = 0; i < m_pData->m_components.size(); ++i)
        if (m_pData->m_components[i].m_stepNumber == stepNumber) {
            m_listed.push_back(static_cast<int>(i));
            m_dataSetCombo->addItem(QString::fromStdString(m_pData->m_components[i].m_name));
        }
}

void PostDataPlotSelectionDlg::OnStartStepChanged() {
    if (m_filling || IsClosing())
        return;
    m_filling = true;
    // The position is kept, not the component index, because an index belongs to one step. If the
    // new list is shorter, the combo stays on its first entry.
    const int position = m_dataSetCombo->currentIndex();
    ListComponents();
    if (position >= 0 && position < m_dataSetCombo->count())
        m_dataSetCombo->setCurrentIndex(position);
    m_filling = false;
    m_apply->setEnabled(true);
}

void PostDataPlotSelectionDlg::OnEndStepChanged() {
    if (m_filling || IsClosing())
        return;
    // An end before the start is pulled up to it: start 5 and end 3 become 5 and 5. The flag stops
    // this handler from calling itself.
    if (m_startCombo->currentIndex() > m_endCombo->currentIndex()) {
        m_filling = true;
        m_endCombo->setCurrentIndex(m_startCombo->currentIndex());
        m_filling = false;
    }
    m_lastStep = m_endCombo->currentIndex();
    m_apply->setEnabled(true);
}

void PostDataPlotSelectionDlg::OnApply1243() {
    const int start = m_startCombo->currentIndex(), end = m_endCombo->currentIndex(),
              set = m_dataSetCombo->currentIndex();
    if (start < 0 || end < 0 || set < 0 || set >= static_cast<int>(m_listed.size()))
        return;
    m_component = m_listed[static_cast<std::size_t>(set)];
    m_firstStep = start;
    // Changing the start step does not move the end combo, so the end can lie before the start
    // here. Positions 6 and 4 give the range 6 to 6.
    m_lastStep = std::max(start, end);
    if (m_analysisKind == 1)
        BuildSpectrumGraph();
    else
        BuildTimeGraph();
}

// Looks up the matching component for each step, since the same quantity has another index in
// another step. The component list starts at the first step: for the range 3 to 5, step 4 uses
// entry 1. Callers must have checked m_lastStep against the step count.
std::vector<double> PostDataPlotSelectionDlg::Values() const {
    const std::vector<int> components = m_pData->ComponentsOverSteps(m_firstStep, m_lastStep, m_component);
    std::vector<double> values;
    for (int i = m_firstStep; i <= m_lastStep; ++i)
        values.push_back(m_pData->GetValue(m_id, m_pData->m_steps[static_cast<std::size_t>(i)].m_stepNumber,
                                           components[static_cast<std::size_t>(i - m_firstStep)]));
    return values;
}

bool PostDataPlotSelectionDlg::BuildTimeGraph() {
    // Must come first, as the checks below use the id it reads.
    if (!UpdateData(true))
        return false;
    const postProcessor::CPostData& d = *m_pData;
    if (m_id < 0 || m_component < 0 || static_cast<std::size_t>(m_component) >= d.m_components.size() ||
        m_lastStep >= static_cast<int>(d.m_steps.size()))
        return false;
    // Also catches a mesh without ids, for which DoDataExchange set no limit: with a largest id of
    // 0, id 1 stops here.
    if (m_id > MaxId())
        return false;
    // Both ends count, so steps 3 to 5 give 3 rows.
    const int n = m_lastStep - m_firstStep + 1;
    GraphData graph;
    if (!AllocGraphData(graph, n, 2))
        return false;
    graph.SetColumnName(0, "Time [s]");
    graph.SetColumnName(1, d.m_components[static_cast<std::size_t>(m_component)].m_name);
    graph.logX = m_logX;
    graph.logY = m_logY;
    const std::vector<double> values = Values();
    for (int r = 0; r < n; ++r) {
        const double x = AxisValue(d.m_steps[static_cast<std::size_t>(m_firstStep + r)].m_time, m_logX);
        const double y = AxisValue(values[static_cast<std::size_t>(r)], m_logY);
        graph.rows[static_cast<std::size_t>(r)] = {x, y};
        graph.markers.emplace_back(x, y);
    }
    ShowGraph(graph);
    m_apply->setEnabled(false);
    m_save->setEnabled(true);
    return true;
}

bool PostDataPlotSelectionDlg::BuildSpectrumGraph() {
    if (!UpdateData(true))
        return false;
    const postProcessor::CPostData& d = *m_pData;
    if (m_component < 0 || static_cast<std::size_t>(m_component) >= d.m_components.size() ||
        m_lastStep >= static_cast<int>(d.m_steps.size()))
        return false;
    // Only the times of the first and last step are passed, so the spacing of the steps between
    // them has no influence.
    const postProcessor::CSeriesSpectrum spectrum =
        postProcessor::SeriesSpectrum(Values(), d.m_steps[static_cast<std::size_t>(m_firstStep)].m_time,
                                      d.m_steps[static_cast<std::size_t>(m_lastStep)].m_time, m_harmonicCount);
    // The rows follow the number of frequencies, not of steps.
    const int rows = static_cast<int>(spectrum.frequencies.size());
    GraphData graph;
    if (!AllocGraphData(graph, rows, 2))
        return false;
    graph.drawMarkers = 0;
    graph.SetColumnName(0, "Frequency [Hz]");
    graph.SetColumnName(1, d.m_components[static_cast<std::size_t>(m_component)].m_name);
    graph.logX = m_logX;
    graph.logY = m_logY;
    for (int r = 0; r < rows; ++r)
        graph.rows[static_cast<std::size_t>(r)] = {AxisValue(spectrum.frequencies[static_cast<std::size_t>(r)], m_logX),
                                                   AxisValue(spectrum.amplitudes[static_cast<std::size_t>(r)], m_logY)};
    ShowGraph(graph);
    m_apply->setEnabled(false);
    m_save->setEnabled(true);
    return true;
}

void PostDataPlotSelectionDlg::OnSaveAsFile() {
    const auto chosen = AskSavePath("Save Vendralume selected post data in file format",
                                    {{"CSV  files", {"*.csv"}}, {"Text files", {"*.*", "*.txt"}}});
    if (!chosen)
        return;
    // SaveTimeSeries gets no harmonic count as an argument, so the count is put into the data
    // before the call.
    m_pData->m_spectrumCount = m_harmonicCount;
    // The sign tells a spectrum from a time series: format 2 is passed as -2 for a spectrum and as
    // 2 for a time curve.
    const int code = m_analysisKind == 1 ? -chosen->second : chosen->second;
    const postProcessor::CPostData& d = *m_pData;
    // The graph stays shown: another save needs no second Apply.
    postProcessor::WriteResultFile(chosen->first, true, [&](std::FILE* f) {
        return d.SaveTimeSeries(m_firstStep, m_lastStep, m_component, m_id, code, f);
    });
}

} // namespace postProcessorGUI
