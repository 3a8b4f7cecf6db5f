#pragma once
// The page of the command tree's "Post view selection": which steps, which contour and vector
// components and which colour range the 3D view shows of the loaded post data, the display
// style, and the animation mode with its frame delay. Apply stores the choice and, in
// animation mode, starts the animation once the page's own handler has returned.

#include "common/gui/OverlapPage.h"

#include <vector>

class CTOLVDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace postProcessor {
class CPostData;
}

namespace postProcessorGUI {

class CPostDataRenderSelectionDlg : public COverlapPage {
    Q_OBJECT
public:
    CPostDataRenderSelectionDlg(postProcessor::CPostData* data, CTOLVDoc* doc, QWidget* parent = nullptr);
    ~CPostDataRenderSelectionDlg() override;

    // Without a user range, Min and Max show the range the 3D view colours the step it shows
    // by; the animation calls it after every frame.
    void ShowViewRange();

    // Control ids of the page, as object names ("1210", ...), for tests and the layout.
    QComboBox* StartStepCombo() const { return m_startStep; }
    QComboBox* EndStepCombo() const { return m_endStep; }
    QComboBox* ContourCombo() const { return m_contour; }
    QComboBox* VectorCombo(int axis) const { return m_vector[axis]; }
    QLineEdit* MinEdit() const { return m_min; }
    QLineEdit* MaxEdit() const { return m_max; }
    QLineEdit* FrameDelayEdit() const { return m_frameDelay; }
    QCheckBox* AnimationCheck() const { return m_animation; }
    QCheckBox* CylindricalCheck() const { return m_cylindricalCheck; }
    QRadioButton* StyleRadio(int style) const { return m_style[style]; }
    QPushButton* ApplyPushButton() const { return m_apply; }
    QLabel* RowLabel(int axis) const { return axis == 0 ? m_xLabel : m_yLabel; }

    // The Apply button; true when the choice was stored.
    bool OnApplyButton();
    // The Enter key: stores the choice into the data, leaving the view options alone.
    bool OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    void BuildControls();
    // Components of the start step, in data order.
    void ListComponents(const char* noneEntry);
    // Position in a combo of a component index; -1 when it is not listed.
    int PositionOf(int component) const;
    int ComponentAt(int position) const;
    void ShowContourRange();
    void ClearChecks();
    void SetRowLabels(bool cylindrical);
    void UpdateApplyForVectors();
    // A change by the user: Apply enabled and the page marked unapplied.
    void Changed();
    // Maps the combos to component indexes; false (after the message) when no vector is chosen.
    bool TakeSelection();
    // The selection taken (steps, components, scale, range and flags) into the post data.
    void StoreSelection();

    void OnStartStepChanged();
    void OnEndStepChanged();
    void OnContourChanged();
    void OnVectorChanged(int axis);

    postProcessor::CPostData* m_pData;
    CTOLVDoc* m_pDoc;

    // The working copy of the choice.
    int m_firstStep = 0;
    int m_lastStep = 0;
    int m_contourComponent = 0;
    int m_vectorComponent[3] = {-1, -1, -1};
    int m_stepCount = 0;
    int m_componentCount = 0;
    double m_vectorScale = 1.0;
    double m_rangeMax = 1.0;
    double m_rangeMin = 0.0;
    int m_userRange = 0;
    int m_visibleMaterialRange = 0;
    int m_unitVectors = 0;
    int m_cylindrical = 0;
    int m_discreteColours = 0;
    int m_resultStyle = 0;
    int m_animationMode = 0;
    double m_frameDelayValue = 0.1;
    std::vector<int> m_listed; // component indexes of the start step, in combo order

    QComboBox* m_startStep = nullptr;
    QComboBox* m_endStep = nullptr;
    QComboBox* m_contour = nullptr;
    QComboBox* m_vector[3] = {nullptr, nullptr, nullptr};
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_scale = nullptr;
    QLineEdit* m_frameDelay = nullptr;
    QCheckBox* m_userSelect = nullptr;
    QCheckBox* m_propMinMax = nullptr;
    QCheckBox* m_unitVector = nullptr;
    QCheckBox* m_cylindricalCheck = nullptr;
    QCheckBox* m_discrete = nullptr;
    QCheckBox* m_animation = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_yLabel = nullptr;
    QRadioButton* m_style[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_apply = nullptr;
    bool m_filling = false;
};

} // namespace postProcessorGUI
