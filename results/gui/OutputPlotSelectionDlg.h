#pragma once
// "Output plot" and "Motion plot": columns of the solver's 'output' and 'motion' results over
// a range of steps, drawn as time responses or amplitude spectra (at most 100 curves on one
// graph) and saved as comma- or tab-separated text. The motion page has neither data sets
// nor groups: its curves are the checked components of its one group.

#include "results/gui/PlotSelectionPage.h"

#include <string>
#include <vector>

namespace postProcessor {
class CPostOutputData;
class CPostMotionData;
class CPostOutputStep;
} // namespace postProcessor

namespace postProcessorGUI {

inline constexpr const char* kTooManyPlotsText =
    "Maximum number of plots on the same graph is 100.\nPlease unselect some of the components/groups";

class COutputPlotPageBase : public CPlotSelectionPage {
    Q_OBJECT
public:
    void OnApply1243() override;
    void OnSaveAsFile() override;
    // True when a graph was drawn.
    bool BuildTimeGraph();
    bool BuildSpectrumGraph();

    int m_startStep = 0;
    int m_endStep = 0;
    int m_dataSet = 0;
    int m_componentCount = 0;
    int m_groupCount = 0;
    int m_setCount = 0;
    int m_stepCount = 0;

protected:
    COutputPlotPageBase(std::vector<postProcessor::CPostOutputStep>* steps, int* spectrumCount, bool motion,
                        CTOLVDoc* doc, QWidget* parent);
    bool OnInitDialog() override;
    virtual void ClearSelection() = 0;
    // The file save of the data (messages included); true when written.
    virtual bool SaveSelection(int first, int last, int code, const std::string& path) = 0;

private:
    struct Curve {
        int group;
        int component;
        std::string name;
    };
    // The curves of the checked entries; false (after the message) when there are too many.
    bool Curves(std::vector<Curve>& curves, bool spectrum) const;
    // NaN when step s lacks the position.
    double Value(int step, const Curve& curve) const;
    void FillLists();
    void MarkSelection(const std::vector<Curve>& curves);
    void ListChanged();
    void OnStartStepChange();
    void OnEndStepChange();
    void OnDataSetChange();

    std::vector<postProcessor::CPostOutputStep>* m_steps;
    int* m_spectrumCount;
    bool m_motion;
    bool m_filling = false;
};

class CPostOutputDataPlotSelectionDlg : public COutputPlotPageBase {
    Q_OBJECT
public:
    CPostOutputDataPlotSelectionDlg(postProcessor::CPostOutputData* data, CTOLVDoc* doc, QWidget* parent = nullptr);

protected:
    void ClearSelection() override;
    bool SaveSelection(int first, int last, int code, const std::string& path) override;

private:
    postProcessor::CPostOutputData* m_pData;
};

class CPostMotionDataPlotSelectionDlg : public COutputPlotPageBase {
    Q_OBJECT
public:
    CPostMotionDataPlotSelectionDlg(postProcessor::CPostMotionData* data, CTOLVDoc* doc, QWidget* parent = nullptr);

protected:
    void ClearSelection() override;
    bool SaveSelection(int first, int last, int code, const std::string& path) override;

private:
    postProcessor::CPostMotionData* m_pData;
};

// The entry of a group in the group list, and the words after a curve's quantity.
std::string OutputGroupEntry(int kind, int groupId);
std::string OutputCurveSuffix(int kind, int groupId);

} // namespace postProcessorGUI
