/*
 * Turns the choices on a result plot page into a list of curves, the curves into a GraphData table
 * of values or harmonics, and hands that table to the graph view. The results stay in the caller's
 * data object, which the page reaches by pointer and which also holds the selection flags. Drawing
 * sets those flags through MarkSelection; a later change of range, data set or ticks clears them
 * and disables Save, so a save matches the last graph. OnInitDialog has to run before the
 * handlers, because it creates the controls they read.
 */
#include "results/gui/OutputPlotSelectionDlg.h"

#include "platform/Platform.h"
#include "results/OutputExport.h"
#include "results/PostOutputData.h"
#include "results/SeriesSpectrum.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <cstdio>
#include <limits>

namespace postProcessorGUI {

namespace {

// Compared with ticked groups times ticked components: 10 groups and 11 components make 110 curves
// and are refused, while exactly 100 pass.
constexpr std::size_t kMaxCurves = 100;

const char* Prefix(int kind) {
    if (kind >= 0 && kind <= 4)
        return "MAT";
    if (kind == postProcessor::kFluxLoops)
        return "LOOP";
    if (kind == postProcessor::kCurrentFluxes)
        return "SURF";
    return "ID";
}

// snprintf cuts the text to kNameLength - 1 characters, so a long entry is shortened and never
// overruns the buffer. The format must take one string and then one int, in that order.
std::string Bounded(const char* format, const char* text, int number) {
    char buf[GraphData::kNameLength];
    std::snprintf(buf, sizeof buf, format, text, number);
    return buf;
}

// A negative int becomes a huge size_t, so the "Index(i) >= size()" tests in this code reject
// negative positions as well as positions past the end.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

} // namespace

// Ids of zero or less are reserved: 0, -1 and -2 have fixed words, and anything lower is a
// numbered rotor whose number comes from OutputRotorNumber. Just positive ids reach the last line,
// where kind 2 with id 12 gives "MAT:" and 12 padded to six places.
std::string OutputGroupEntry(int kind, int id) {
    if (id == 0)
        return "Total";
    if (id == -1)
        return "Stator";
    if (id == -2)
        return "Rotor";
    if (id < -2)
        return Bounded("%sRotor %6d", "", postProcessor::OutputRotorNumber(id));
    return Bounded("%s: %6d", Prefix(kind), id);
}

// Follows the same id rules as OutputGroupEntry but starts with a separator, since Curves appends
// it to the quantity's label. A change to the meaning of an id has to be made in both functions.
std::string OutputCurveSuffix(int kind, int id) {
    if (id == 0)
        return " : Total";
    if (id == -1)
        return " : Stator";
    if (id == -2)
        return " : Rotor";
    if (id < -2)
        return Bounded("%s : Rotor %6d", "", postProcessor::OutputRotorNumber(id));
    return Bounded(" : %s %6d", Prefix(kind), id);
}

// Keeps the two pointers without copying what they point to, so the steps and the count must
// outlive the page. The controls do not exist yet; OnInitDialog builds them.
COutputPlotPageBase::COutputPlotPageBase(std::vector<postProcessor::CPostOutputStep>* steps, int* spectrumCount,
                                         bool motion, CTOLVDoc* doc, QWidget* parent)
    : CPlotSelectionPage(doc, parent), m_steps(steps), m_spectrumCount(spectrumCount), m_motion(motion) {}

bool COutputPlotPageBase::OnInitDialog() {
    BuildControls();
    m_idEdit->hide();
    m_idLabel->hide();
    // The motion page hides the data set and group controls but still fills them below, so the
    // shared code can run on both pages.
    if (m_motion)
        for (QWidget* w : std::initializer_list<QWidget*>{m_dataSetCombo, m_dataSetLabel, m_groupList, m_groupLabel,
                                                          m_groupsAll, m_groupsNone})
            w->hide();

    // The handlers are connected before the combos are filled, which is why the filling below runs
    // under m_filling.
    connect(m_startCombo, &QComboBox::currentIndexChanged, this, [this] { OnStartStepChange(); });
    connect(m_endCombo, &QComboBox::currentIndexChanged, this, [this] { OnEndStepChange(); });
    connect(m_dataSetCombo, &QComboBox::currentIndexChanged, this, [this] { OnDataSetChange(); });
    for (QListWidget* list : {m_groupList, m_componentList}) {
        connect(list, &QListWidget::currentRowChanged, this, [this] { ListChanged(); });
        connect(list, &QListWidget::itemChanged, this, [this] { ListChanged(); });
    }
    auto checkAll = [this](QListWidget* list, bool checked) {
        // Checking from these buttons changes neither the members nor the buttons.
        const QSignalBlocker block(list);
        SetChecks(list, checked);
        list->viewport()->update();
    };
    connect(m_groupsAll, &QPushButton::clicked, this, [=, this] { checkAll(m_groupList, true); });
    connect(m_groupsNone, &QPushButton::clicked, this, [=, this] { checkAll(m_groupList, false); });
    connect(m_componentsAll, &QPushButton::clicked, this, [=, this] { checkAll(m_componentList, true); });
    connect(m_componentsNone, &QPushButton::clicked, this, [=, this] { checkAll(m_componentList, false); });
    connect(m_options, &QPushButton::clicked, this, [this] {
        if (OnOptions())
            m_apply->setEnabled(true);
        ClearSelection();
        m_save->setEnabled(false);
    });

    m_apply->setEnabled(false);
    m_save->setEnabled(false);
    const auto& steps = *m_steps;
    // Each count is read only if the level above it is not empty, so an empty result never indexes
    // element 0. The first step stands for the shape of the rest; with any count at zero the page
    // stays empty and Apply stays disabled.
    m_stepCount = static_cast<int>(steps.size());
    m_setCount = m_stepCount ? static_cast<int>(steps[0].m_sets.size()) : 0;
    m_groupCount = m_setCount ? static_cast<int>(steps[0].m_sets[0].m_groups.size()) : 0;
    m_componentCount = m_groupCount ? static_cast<int>(steps[0].m_sets[0].m_groups[0].m_components.size()) : 0;
    if (!m_stepCount || !m_setCount || !m_groupCount || !m_componentCount)
        return true;

    // Adding the first item to an empty combo makes it current and emits currentIndexChanged.
    // Without this flag the step and data set handlers would run on half-filled controls.
    m_filling = true;
    for (const auto& step : steps) {
        char text[64];
        std::snprintf(text, sizeof text, "STEP: %5d Time: %7.5lf", step.m_stepNumber, step.m_time);
        m_endCombo->addItem(text);
        m_startCombo->addItem(text);
    }
    // The full range is the default: with 20 steps the start is index 0 and the end is index 19.
    m_endCombo->setCurrentIndex(m_stepCount - 1);
    m_startCombo->setCurrentIndex(0);
    m_endStep = m_stepCount - 1;
    for (const auto& set : steps[0].m_sets)
        m_dataSetCombo->addItem(set.m_kind >= 0 && set.m_kind < postProcessor::kOutputSetKindCount
                                    ? postProcessor::OutputGroupNames[set.m_kind]
                                    : "");
    m_dataSetCombo->setCurrentIndex(0);
    FillLists();
    m_filling = false;
    ClearSelection();
    m_apply->setEnabled(true);
    m_save->setEnabled(false);
    return true;
}

// Rebuilds both lists from the first step for the current data set, in the order of the data, so a
// row number is also an index into m_groups or m_components. The components are those of the first
// group, which stands for the others. Signals are blocked so that ListChanged does not run for
// each row; OnDataSetChange calls it once afterwards.
void COutputPlotPageBase::FillLists() {
    const QSignalBlocker blockGroups(m_groupList), blockComponents(m_componentList);
    m_groupList->clear();
    m_componentList->clear();
    const auto& steps = *m_steps;
    if (steps.empty() || Index(m_dataSet) >= steps[0].m_sets.size())
        return;
    const auto& set = steps[0].m_sets[Index(m_dataSet)];
    m_groupCount = static_cast<int>(set.m_groups.size());
    m_componentCount = set.m_groups.empty() ? 0 : static_cast<int>(set.m_groups[0].m_components.size());
    // One fixed entry takes the place of the group names; Curves uses group 0 on this page without
    // reading the list.
    if (m_motion)
        AddCheckItem(m_groupList, "motion");
    else
        for (const auto& group : set.m_groups)
            AddCheckItem(m_groupList, QString::fromStdString(OutputGroupEntry(set.m_kind, group.m_id)));
    if (!set.m_groups.empty())
        for (const auto& component : set.m_groups[0].m_components)
            AddCheckItem(m_componentList, QString::fromStdString(postProcessor::OutputQuantityLabelForDisplay(
                                              component.m_kind, component.m_column)));
    m_groupList->setCurrentRow(0);
    m_componentList->setCurrentRow(0);
}

// Common end of the range, data set and tick changes. The flags in the data no longer match the
// controls, so they are cleared, Apply is offered again and Save waits for the next graph.
void COutputPlotPageBase::ListChanged() {
    if (m_filling || IsClosing())
        return;
    ClearSelection();
    m_apply->setEnabled(true);
    m_save->setEnabled(false);
}

// Keeps the end from lying before the start by pushing it along: with the range 2 to 5, choosing
// start 8 gives 8 to 8. The flag around setCurrentIndex stops OnEndStepChange from running inside
// this handler, so ListChanged is called once.
void COutputPlotPageBase::OnStartStepChange() {
    if (m_filling || IsClosing())
        return;
    if (m_startCombo->currentIndex() >= 0 && m_endCombo->currentIndex() >= 0) {
        m_startStep = m_startCombo->currentIndex();
        if (m_endCombo->currentIndex() < m_startStep) {
            m_filling = true;
            m_endCombo->setCurrentIndex(m_startStep);
            m_filling = false;
        }
        m_endStep = m_endCombo->currentIndex();
    }
    ListChanged();
}

// Here the start stays put and the end gives way: with start 4, choosing end 2 puts the end back
// at 4, a range of one step.
void COutputPlotPageBase::OnEndStepChange() {
    if (m_filling || IsClosing())
        return;
    if (m_startCombo->currentIndex() >= 0 && m_endCombo->currentIndex() >= 0) {
        if (m_startCombo->currentIndex() >= m_endCombo->currentIndex()) {
            m_filling = true;
            m_endCombo->setCurrentIndex(m_startCombo->currentIndex());
            m_filling = false;
        }
        m_endStep = m_endCombo->currentIndex();
    }
    ListChanged();
}

// m_dataSet has to be set before FillLists, which reads it to choose the set to list.
void COutputPlotPageBase::OnDataSetChange() {
    if (m_filling || IsClosing() || m_dataSetCombo->currentIndex() < 0)
        return;
    m_dataSet = m_dataSetCombo->currentIndex();
    FillLists();
    ListChanged();
}

// Builds one entry per ticked group and component, grouped by group. A true result can still come
// with an empty list, when the data has no such set or the start step lacks the ticked groups, so
// the callers test both. False means that a message has been shown.
bool COutputPlotPageBase::Curves(std::vector<Curve>& curves, bool spectrum) const {
    curves.clear();
    const auto& steps = *m_steps;
    if (steps.empty() || Index(m_dataSet) >= steps[0].m_sets.size())
        return true;
    // Ids and columns come from the start step. If that step has too few sets, the first step is
    // used, whose size was checked just above. m_startStep itself must be a valid index.
    const auto& set = steps[Index(m_startStep)].m_sets.size() > Index(m_dataSet) ? steps[Index(m_startStep)].m_sets[Index(m_dataSet)]
                                                                               : steps[0].m_sets[Index(m_dataSet)];
    const std::vector<int> groups = m_motion ? std::vector<int>{0} : CheckedRows(m_groupList);
    const std::vector<int> components = CheckedRows(m_componentList);
    // A highlighted row is not a ticked one: say which list wants a tick.
    if (groups.empty() || components.empty()) {
        platform::MessageBox(NothingTickedText(groups.empty(), components.empty()), platform::MB_ICONINFORMATION);
        return false;
    }
    if (groups.size() * components.size() > kMaxCurves) {
        platform::MessageBox(kTooManyPlotsText, platform::MB_ICONINFORMATION);
        return false;
    }
    for (int g : groups) {
        // The lists were filled from the first step, so a ticked row may not exist in this one.
        if (Index(g) >= set.m_groups.size())
            continue;
        const auto& group = set.m_groups[Index(g)];
        for (int k : components) {
            const int kind = set.m_kind;
            // A group can have fewer components than the first group. The row number then stands
            // in for the column, and Value gives NaN for that position.
            const int column = Index(k) < group.m_components.size() ? group.m_components[Index(k)].m_column : k;
            std::string name = postProcessor::OutputQuantityLabelForDisplay(kind, column);
            if (!m_motion || spectrum)
                name += OutputCurveSuffix(kind, group.m_id);
            // Leaves one place for the terminating zero within kNameLength.
            if (name.size() >= GraphData::kNameLength)
                name.resize(GraphData::kNameLength - 1);
            curves.push_back({g, k, name});
        }
    }
    return true;
}

// Checks the size at each level from step to component, because steps need not have the same
// shape. A missing position becomes a gap in a time graph and a zero sample in a spectrum.
double COutputPlotPageBase::Value(int s, const Curve& curve) const {
    const auto& steps = *m_steps;
    if (s < 0 || Index(s) >= steps.size())
        return std::numeric_limits<double>::quiet_NaN();
    const auto& sets = steps[Index(s)].m_sets;
    if (Index(m_dataSet) >= sets.size())
        return std::numeric_limits<double>::quiet_NaN();
    const auto& groups = sets[Index(m_dataSet)].m_groups;
    if (Index(curve.group) >= groups.size())
        return std::numeric_limits<double>::quiet_NaN();
    const auto& components = groups[Index(curve.group)].m_components;
    if (Index(curve.component) >= components.size())
        return std::numeric_limits<double>::quiet_NaN();
    return components[Index(curve.component)].m_value;
}

// Reads the combos again instead of relying on the change handlers, so the range and data set are
// current when the graph is built. The maximum guarantees at least one step.
void COutputPlotPageBase::OnApply1243() {
    if (m_startCombo->currentIndex() < 0 || m_endCombo->currentIndex() < 0 ||
        (!m_motion && m_dataSetCombo->currentIndex() < 0))
        return;
    m_dataSet = m_motion ? 0 : m_dataSetCombo->currentIndex();
    m_startStep = m_startCombo->currentIndex();
    m_endStep = std::max(m_startStep, m_endCombo->currentIndex());
    if (m_analysisKind == 1)
        BuildSpectrumGraph();
    else
        BuildTimeGraph();
}

// Column 0 holds the time and curve c goes to column c + 1. Steps 3 to 7 with two curves make a
// table of 5 rows and 3 columns. Apply is disabled and the selection marked only after the graph
// has been handed over, so an early return leaves both as they were.
bool COutputPlotPageBase::BuildTimeGraph() {
    std::vector<Curve> curves;
    if (!Curves(curves, false) || curves.empty())
        return false;
    const int rows = m_endStep - m_startStep + 1;
    GraphData graph;
    if (rows < 1 || !AllocGraphData(graph, rows, static_cast<int>(curves.size()) + 1))
        return false;
    graph.logX = m_logX;
    graph.logY = m_logY;
    graph.SetColumnName(0, "Time step [s]");
    for (std::size_t c = 0; c < curves.size(); ++c)
        graph.SetColumnName(static_cast<int>(c + 1), curves[c].name);
    for (int r = 0; r < rows; ++r) {
        auto& row = graph.rows[Index(r)];
        // AxisValue turns a time of 0 into NaN on a logarithmic axis, so a first step at time 0
        // has no place there.
        row[0] = AxisValue((*m_steps)[Index(m_startStep + r)].m_time, m_logX);
        for (std::size_t c = 0; c < curves.size(); ++c)
            row[c + 1] = AxisValue(Value(m_startStep + r, curves[c]), m_logY);
    }
    ShowGraph(graph);
    m_apply->setEnabled(false);
    MarkSelection(curves);
    return true;
}

// Works like BuildTimeGraph, but each curve is first sampled over the whole range and then
// transformed. The harmonic count is also written to the data object through m_spectrumCount,
// before drawing, so that object carries the count used for the graph.
bool COutputPlotPageBase::BuildSpectrumGraph() {
    std::vector<Curve> curves;
    if (!Curves(curves, true) || curves.empty())
        return false;
    const int n = m_endStep - m_startStep + 1;
    // One step has neither harmonics nor a period.
    if (n < 2) {
        platform::MessageBox(kSpectrumNeedsStepsText, platform::MB_ICONINFORMATION);
        return false;
    }
    *m_spectrumCount = m_harmonicCount;
    const double firstTime = (*m_steps)[Index(m_startStep)].m_time, lastTime = (*m_steps)[Index(m_endStep)].m_time;
    std::vector<postProcessor::CSeriesSpectrum> spectra;
    for (const Curve& curve : curves) {
        std::vector<double> samples;
        for (int i = 0; i < n; ++i) {
            // A missing value is replaced and not skipped, so every curve keeps n samples and fits
            // the window made from the first and last times.
            const double v = Value(m_startStep + i, curve);
            samples.push_back(std::isnan(v) ? 0.0 : v); // as the spectrum saves take it
        }
        spectra.push_back(postProcessor::SeriesSpectrum(samples, firstTime, lastTime, m_harmonicCount));
    }
    // The first curve supplies the row count and the frequency column for the whole table. This
    // relies on all spectra having the same length; they share n, the times and the harmonic
    // count.
    const int rows = static_cast<int>(spectra[0].frequencies.size());
    GraphData graph;
    if (!AllocGraphData(graph, rows, static_cast<int>(curves.size()) + 1))
        return false;
    graph.drawMarkers = 0;
    graph.logX = m_logX;
    graph.logY = m_logY;
    graph.SetColumnName(0, "Frequency [Hz]");
    for (std::size_t c = 0; c < curves.size(); ++c)
        graph.SetColumnName(static_cast<int>(c + 1), curves[c].name);
    for (int r = 0; r < rows; ++r) {
        auto& row = graph.rows[Index(r)];
        row[0] = AxisValue(spectra[0].frequencies[Index(r)], m_logX);
        for (std::size_t c = 0; c < curves.size(); ++c)
            row[c + 1] = AxisValue(spectra[c].amplitudes[Index(r)], m_logY);
    }
    ShowGraph(graph);
    m_apply->setEnabled(false);
    MarkSelection(curves);
    return true;
}

// Stores the drawn choice in the data itself, over each step of the range, where SaveSelection can
// find it. It sets flags and clears none, so ClearSelection has to run before another choice is
// marked, as ListChanged sees to.
void COutputPlotPageBase::MarkSelection(const std::vector<Curve>& curves) {
    for (int s = m_startStep; s <= m_endStep && Index(s) < m_steps->size(); ++s) {
        auto& sets = (*m_steps)[Index(s)].m_sets;
        if (Index(m_dataSet) >= sets.size())
            continue;
        auto& groups = sets[Index(m_dataSet)].m_groups;
        for (int j = 0; j < m_groupCount && Index(j) < groups.size(); ++j)
            groups[Index(j)].m_selected = 1;
        for (const Curve& curve : curves)
            if (Index(curve.group) < groups.size() &&
                Index(curve.component) < groups[Index(curve.group)].m_components.size())
                groups[Index(curve.group)].m_components[Index(curve.component)].m_selected = 1;
    }
    m_save->setEnabled(true);
}

void COutputPlotPageBase::OnSaveAsFile() {
    std::vector<platform::FileFilter> filters{{"CSV  files", {"*.csv"}}};
    if (!m_motion)
        filters.push_back({"test file", {"*.txt"}});
    const auto chosen = AskSavePath(m_motion ? "Save Vendralume 'output' file as CSV format"
                                             : "Save Vendralume 'output' file as selected format",
                                    filters);
    if (!chosen)
        return;
    // The size of the code is the filter number and its sign the kind of analysis: the second
    // filter gives 2 for a time response and -2 for a spectrum. This works because AskSavePath
    // counts from 1; a 0 could not carry a sign.
    const int code = m_analysisKind == 0 ? chosen->second : -chosen->second;
    // The graph stays shown, and so does its selection: another save needs no second Apply.
    SaveSelection(m_startStep, m_endStep, code, chosen->first);
}

// The data must not be null, as its members are addressed before the body runs. Flags left in it
// from earlier use are cleared, so the page starts with nothing selected.
CPostOutputDataPlotSelectionDlg::CPostOutputDataPlotSelectionDlg(postProcessor::CPostOutputData* data,
                                                                 CTOLVDoc* doc, QWidget* parent)
    : COutputPlotPageBase(&data->m_steps, &data->m_spectrumCount, false, doc, parent), m_pData(data) {
    setObjectName("CPostOutputDataPlotSelectionDlg");
    m_pData->ClearSelection();
}

void CPostOutputDataPlotSelectionDlg::ClearSelection() { m_pData->ClearSelection(); }

// The range, code and path pass through unchanged; the flags set by MarkSelection travel inside
// the data object.
bool CPostOutputDataPlotSelectionDlg::SaveSelection(int first, int last, int code, const std::string& path) {
    return postProcessor::SaveSelectionToFile(*m_pData, first, last, code, path);
}

// Passing true for motion selects the layout without data sets and groups, and fixes both the set
// and the group at index 0.
CPostMotionDataPlotSelectionDlg::CPostMotionDataPlotSelectionDlg(postProcessor::CPostMotionData* data,
                                                                 CTOLVDoc* doc, QWidget* parent)
    : COutputPlotPageBase(&data->m_steps, &data->m_spectrumCount, true, doc, parent), m_pData(data) {
    setObjectName("CPostMotionDataPlotSelectionDlg");
    m_pData->ClearSelection();
}

void CPostMotionDataPlotSelectionDlg::ClearSelection() { m_pData->ClearSelection(); }

// Same call as on the output page, but the type of m_pData selects the overload for motion data.
bool CPostMotionDataPlotSelectionDlg::SaveSelection(int first, int last, int code, const std::string& path) {
    return postProcessor::SaveSelectionToFile(*m_pData, first, last, code, path);
}

} // namespace postProcessorGUI
