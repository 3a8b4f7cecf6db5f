#pragma once
// "Post plot": one node's or element's value of the post data over a range of steps, as a
// time response or its amplitude spectrum, drawn into the graph view and saved as comma- or
// tab-separated text.

#include "results/gui/PlotSelectionPage.h"

namespace postProcessor {
class CPostData;
}

namespace postProcessorGUI {

class PostDataPlotSelectionDlg : public CPlotSelectionPage {
    Q_OBJECT
public:
    PostDataPlotSelectionDlg(postProcessor::CPostData* data, CTOLVDoc* doc, QWidget* parent = nullptr);

    void OnApply1243() override;
    void OnSaveAsFile() override;
    // True when a graph was drawn.
    bool BuildTimeGraph();
    bool BuildSpectrumGraph();

    int m_firstStep = 0;
    int m_lastStep = 0;
    int m_component = 0;
    int m_id = 1;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    void ListComponents();
    void OnStartStepChanged();
    void OnEndStepChanged();
    // The series of the chosen id and component over the range.
    std::vector<double> Values() const;
    // The largest id of the mesh for the chosen component: node or element.
    int MaxId() const;

    postProcessor::CPostData* m_pData;
    std::vector<int> m_listed; // component indexes of the start step, in combo order
    bool m_filling = false;
};

} // namespace postProcessorGUI
