/*
 * Lets the user choose what the 3D view shows of the post data and carries that choice into the
 * data and the document's view options. OnInitDialog copies the stored choice into working members
 * and fills the controls from them. On Apply, UpdateData reads the fields, TakeSelection
 * translates the combos, StoreSelection writes the members to the data, and the view is then
 * redrawn and the animation queued if wanted. m_listed maps combo positions to component indexes
 * and has to be rebuilt whenever the start step changes. m_filling keeps the change handlers quiet
 * while code writes to the controls.
 */
#include "results/gui/PostDataRenderSelectionDlg.h"

#include "common/gui/NumberEdits.h"
#include "common/gui/PageFields.h"

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "platform/Platform.h"
#include "results/PostData.h"
#include "results/gui/ResultControls.h"
#include "view/MeshDraw.h"
#include "view/ViewOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstddef>

namespace postProcessorGUI {

namespace {

constexpr const char* kNoVector = "Please select at least one vector component.";

// A step without a label is shown by its number, for example "Step 12".
QString StepLabel(const postProcessor::CPostStepData& step) {
    if (!step.m_label.empty())
        return QString::fromStdString(step.m_label);
    return QString("Step %1").arg(step.m_stepNumber);
}

} // namespace

// The document may be null; the page then works on the post data alone. The listener is registered
// under this page's address, before any control exists, so ShowViewRange has to cope with a page
// that is not built yet.
CPostDataRenderSelectionDlg::CPostDataRenderSelectionDlg(postProcessor::CPostData* data, CTOLVDoc* doc,
                                                         QWidget* parent)
    : COverlapPage(parent), m_pData(data), m_pDoc(doc) {
    setObjectName("CPostDataRenderSelectionDlg");
    if (m_pDoc)
        m_pDoc->AddAnimationFrameListener(this, [this] { ShowViewRange(); });
}

// Without this the document would go on calling a deleted page after each frame. The document must
// still exist at this point.
CPostDataRenderSelectionDlg::~CPostDataRenderSelectionDlg() {
    if (m_pDoc)
        m_pDoc->RemoveAnimationFrameListener(this);
}

void CPostDataRenderSelectionDlg::ShowViewRange() {
    // m_max is null until BuildControls has run, so an early frame is ignored. A range typed by
    // the user is left alone both when it is already applied (the data's flag) and when the box is
    // ticked but not yet applied.
    if (!m_max || IsClosing() || m_pData->m_userRange || m_userSelect->isChecked())
        return;
    // The numbers of the view's legend for the contour it colours.
    float max = 0.f, min = 0.f;
    // On failure the two fields keep the numbers they show.
    if (!CMeshDraw::LegendRange(*m_pData, 1, max, min))
        return;
    m_filling = true;
    m_max->setText(FormatNumber(max));
    m_min->setText(FormatNumber(min));
    m_filling = false;
}

// Creates and connects the controls but fills in no data. OnInitDialog must call it before
// anything else touches a control.
void CPostDataRenderSelectionDlg::BuildControls() {
    auto* outer = new QVBoxLayout(this);

    auto* steps = new QGridLayout;
    m_startStep = Named(new QComboBox(this), "1210");
    pagefields::AddCaptioned(steps, 0, 0, "Start time step:", m_startStep);
    m_endStep = Named(new QComboBox(this), "1215");
    pagefields::AddCaptioned(steps, 1, 0, "End time step:", m_endStep);
    outer->addLayout(steps);

    auto* contour = new QGroupBox("Contour data", this);
    auto* cg = new QGridLayout(contour);
    m_contour = Named(new QComboBox(contour), "1211");
    // This combo has no caption label of its own, so the group title serves as its accessible
    // name.
    m_contour->setAccessibleName(contour->title());
    cg->addWidget(m_contour, 0, 0, 1, 4);
    m_min = Named(new QLineEdit(contour), "1118");
    pagefields::AddCaptioned(cg, 1, 0, "Min:", m_min);
    m_max = Named(new QLineEdit(contour), "1119");
    pagefields::AddCaptioned(cg, 1, 2, "Max:", m_max);
    m_userSelect = Named(new QCheckBox("User select.", contour), "1216");
    cg->addWidget(m_userSelect, 2, 0, 1, 2);
    m_propMinMax = Named(new QCheckBox("Selected Prop. MinMax.", contour), "1221");
    cg->addWidget(m_propMinMax, 2, 2, 1, 2);
    outer->addWidget(contour);

    auto* vector = new QGroupBox("Vector data", this);
    auto* vg = new QGridLayout(vector);
    m_xLabel = Named(new QLabel("X:", vector), "1238");
    m_yLabel = Named(new QLabel("Y:", vector), "1239");
    const char* ids[3] = {"1212", "1213", "1214"};
    for (int axis = 0; axis < 3; ++axis) {
        // The X and Y labels are members because SetRowLabels renames them for cylindrical
        // coordinates. Z has the same name in both systems, so its label needs no member.
        QLabel* label = axis == 0 ? m_xLabel : axis == 1 ? m_yLabel : new QLabel("Z:", vector);
        vg->addWidget(label, axis, 0);
        m_vector[axis] = Named(new QComboBox(vector), ids[axis]);
        controlnames::Caption(label, m_vector[axis]);
        vg->addWidget(m_vector[axis], axis, 1, 1, 3);
    }
    m_scale = Named(new QLineEdit(vector), "1122");
    pagefields::AddCaptioned(vg, 3, 0, "Scale:", m_scale);
    m_unitVector = Named(new QCheckBox("Unit Vecter", vector), "1222");
    vg->addWidget(m_unitVector, 4, 0, 1, 2);
    m_cylindricalCheck = Named(new QCheckBox("Cylindrical cood.", vector), "1184");
    vg->addWidget(m_cylindricalCheck, 4, 2, 1, 2);
    outer->addWidget(vector);

    auto* style = new QGroupBox("Display style", this);
    auto* sg = new QHBoxLayout(style);
    const char* styleNames[3] = {"None", "Contour", "Vectors"};
    const char* styleIds[3] = {"1217", "1218", "1219"};
    for (int i = 0; i < 3; ++i) {
        m_style[i] = Named(new QRadioButton(styleNames[i], style), styleIds[i]);
        sg->addWidget(m_style[i]);
    }
    m_discrete = Named(new QCheckBox("Discrete", style), "1183");
    sg->addWidget(m_discrete);
    outer->addWidget(style);

    auto* animation = new QHBoxLayout;
    m_animation = Named(new QCheckBox("Animation", this), "1220");
    animation->addWidget(m_animation);
    m_frameDelay = Named(new QLineEdit(this), "1120");
    animation->addWidget(NewCaption("Frame delay  [s]", m_frameDelay, this));
    animation->addWidget(m_frameDelay);
    outer->addLayout(animation);

    m_apply = Named(new QPushButton("Apply", this), "1243");
    outer->addWidget(m_apply, 0, Qt::AlignRight);
    outer->addStretch(1);

    // The rules of this page's Apply button are its own (below), so it is not the base's.
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyButton(); });
    // Connected before the combos are filled, so OnInitDialog has to set m_filling around its own
    // changes.
    connect(m_startStep, &QComboBox::currentIndexChanged, this, [this] { OnStartStepChanged(); });
    connect(m_endStep, &QComboBox::currentIndexChanged, this, [this] { OnEndStepChanged(); });
    connect(m_contour, &QComboBox::currentIndexChanged, this, [this] { OnContourChanged(); });
    for (int axis = 0; axis < 3; ++axis)
        connect(m_vector[axis], &QComboBox::currentIndexChanged, this, [this, axis] { OnVectorChanged(axis); });
    // Writing a box or a field from code raises the same signals as the user does. These tests
    // leave out what happens while the page is filled, loaded or closed.
    auto enable = [this] {
        if (!m_filling && !IsLoading() && !IsClosing())
            Changed();
    };
    // Choosing another style toggles two radio buttons, so Changed runs twice for it; repeating it
    // has no further effect.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_style[0], m_style[1], m_style[2], m_discrete, m_cylindricalCheck, m_userSelect, m_animation,
             m_propMinMax, m_unitVector})
        connect(b, &QAbstractButton::toggled, this, enable);
    connect(m_frameDelay, &QLineEdit::textChanged, this, enable);
    connect(m_scale, &QLineEdit::textChanged, this, enable);
}

bool CPostDataRenderSelectionDlg::OnInitDialog() {
    BuildControls();
    const postProcessor::CPostData& d = *m_pData;
    // From here on the page works on copies. The data keeps its old choice until StoreSelection.
    m_firstStep = d.m_firstStep;
    m_lastStep = d.m_lastStep;
    m_contourComponent = d.m_contourComponent;
    m_vectorComponent[0] = d.m_vectorComponentX;
    m_vectorComponent[1] = d.m_vectorComponentY;
    m_vectorComponent[2] = d.m_vectorComponentZ;
    m_stepCount = static_cast<int>(d.m_steps.size());
    m_componentCount = static_cast<int>(d.m_components.size());
    m_vectorScale = d.m_vectorScale;
    m_rangeMax = d.m_rangeMax;
    m_rangeMin = d.m_rangeMin;
    m_userRange = d.m_userRange;
    m_visibleMaterialRange = d.m_visibleMaterialRange;
    // Without a document the defaults of the header stay in use.
    if (m_pDoc) {
        const CViewOptions& o = m_pDoc->m_viewOptions;
        m_discreteColours = o.m_discreteColours;
        m_resultStyle = o.m_resultStyle;
        m_animationMode = o.m_animationMode;
        m_frameDelayValue = o.m_frameDelay;
    }
    UpdateData(false);
    // The box is hidden but still takes part in DoDataExchange, so the loaded colour setting is
    // carried through Apply.
    m_discrete->hide();
    m_discrete->setEnabled(false);

    m_filling = true;
    for (const auto& step : d.m_steps) {
        m_startStep->addItem(StepLabel(step));
        m_endStep->addItem(StepLabel(step));
    }
    // A stored step that is no longer in the data falls back to the last one for the end and to
    // the first one for the start. With no steps the end index is -1, which selects nothing.
    m_endStep->setCurrentIndex(m_lastStep >= 0 && m_lastStep < m_stepCount ? m_lastStep : m_stepCount - 1);
    m_startStep->setCurrentIndex(m_firstStep >= 0 && m_firstStep < m_stepCount ? m_firstStep : 0);
    if (m_firstStep >= 0 && m_firstStep < m_stepCount) {
        // Reads the start combo, so it must follow the selection of the start step above.
        ListComponents("0. None");
        const int contour = PositionOf(m_contourComponent);
        m_contour->setCurrentIndex(contour >= 0 ? contour : (m_contour->count() > 0 ? 0 : -1));
        for (int axis = 0; axis < 3; ++axis) {
            const int p = PositionOf(m_vectorComponent[axis]);
            // Row 0 of a vector combo is the "None" entry, so list position 2 is row 3, and a
            // component that is not listed selects "None".
            m_vector[axis]->setCurrentIndex(p >= 0 ? p + 1 : 0);
        }
        // A stored user range is kept as loaded. In the other cases, and when the range follows
        // the visible materials, the numbers are taken from the data again.
        if (!m_userRange || m_visibleMaterialRange)
            ShowContourRange();
    }
    m_filling = false;
    // Apply starts enabled only if at least one vector component is already chosen.
    UpdateApplyForVectors();
    return true;
}

// Works in both directions: members to controls when loading, controls to members when saving.
// Numbers pass through local copies, and the members are written after the last numeric check, so
// one refused field leaves the whole working copy as it was.
bool CPostDataRenderSelectionDlg::DoDataExchange(bool save) {
    // The range and the delay are held as floats: shown in the float's own shortest form.
    float rangeMin = static_cast<float>(m_rangeMin), rangeMax = static_cast<float>(m_rangeMax);
    float frameDelay = static_cast<float>(m_frameDelayValue);
    // Min is read before Max because it is the lower limit for Max: Min 5 with Max 3 is refused.
    if (!ExchangeFloat(save, m_min, rangeMin) || !ExchangeFloat(save, m_max, rangeMax))
        return false;
    // A legend from a larger to a smaller value would be drawn upside down.
    if (save && !numberedits::InRange(m_max, rangeMax, numberedits::Limits{rangeMin, 1e300}))
        return false;
    // A scale of 0 draws no arrow and a negative one turns every arrow round.
    double scale = m_vectorScale;
    if (!ExchangeDouble(save, m_scale, scale) ||
        (save && !numberedits::InRange(m_scale, scale, numberedits::Limits{0, 1e300, true})))
        return false;
    // The delay between frames must lie between 0.001 and 1 second.
    if (!ExchangeFloat(save, m_frameDelay, frameDelay, 0.001, 1))
        return false;
    m_vectorScale = scale;
    m_rangeMin = rangeMin;
    m_rangeMax = rangeMax;
    m_frameDelayValue = frameDelay;
    ExchangeCheck(save, m_userSelect, m_userRange);
    ExchangeCheck(save, m_propMinMax, m_visibleMaterialRange);
    ExchangeCheck(save, m_unitVector, m_unitVectors);
    ExchangeCheck(save, m_cylindricalCheck, m_cylindrical);
    ExchangeCheck(save, m_discrete, m_discreteColours);
    ExchangeCheck(save, m_animation, m_animationMode);
    // The position of the radio button is the style value: 0 None, 1 Contour, 2 Vectors. A stored
    // style outside 0 to 2 checks no button when loading, and if none is checked when saving, the
    // old value stays.
    if (save) {
        for (int i = 0; i < 3; ++i)
            if (m_style[i]->isChecked())
                m_resultStyle = i;
    } else if (m_resultStyle >= 0 && m_resultStyle < 3) {
        m_style[m_resultStyle]->setChecked(true);
    }
    return true;
}

// Fills all four combos with the components of the start step. The contour combo has no "None"
// row, so its rows equal the positions in m_listed, while the vector rows are one higher. Filling
// raises change signals, so callers set m_filling first.
void CPostDataRenderSelectionDlg::ListComponents(const char* noneEntry) {
    m_listed.clear();
    m_contour->clear();
    for (QComboBox* c : m_vector) {
        c->clear();
        c->addItem(noneEntry);
    }
    const int start = m_startStep->currentIndex();
    if (start < 0 || start >= static_cast<int>(m_pData->m_steps.size()))
        return;
    // Components refer to a step by its number, which need not equal its position in the combo.
    const int stepNumber = m_pData->m_steps[static_cast<std::size_t>(start)].m_stepNumber;
    for (std::size_t i = 0; i < m_pData->m_components.size(); ++i) {
        const auto& c = m_pData->m_components[i];
        if (c.m_stepNumber != stepNumber)
            continue;
        m_listed.push_back(static_cast<int>(i));
        const QString name = QString::fromStdString(c.m_name);
        m_contour->addItem(name);
        for (QComboBox* v : m_vector)
            v->addItem(name);
    }
}

// The reverse of ComponentAt. Vector combos need 1 added to the result.
int CPostDataRenderSelectionDlg::PositionOf(int component) const {
    for (std::size_t p = 0; p < m_listed.size(); ++p)
        if (m_listed[p] == component)
            return static_cast<int>(p);
    return -1;
}

// Vector callers pass the row minus 1, so "None" arrives as -1 and gives -1 like any other
// position outside the list.
int CPostDataRenderSelectionDlg::ComponentAt(int position) const {
    // A position that the list no longer holds names nothing.
    if (position < 0 || position >= static_cast<int>(m_listed.size()))
        return -1;
    return m_listed[static_cast<std::size_t>(position)];
}

// Shows the range of the contour chosen in the combo, which may not be applied yet. With nothing
// chosen the fields keep their text.
void CPostDataRenderSelectionDlg::ShowContourRange() {
    const int component = ComponentAt(m_contour->currentIndex());
    if (component < 0)
        return;
    const auto& c = m_pData->m_components[static_cast<std::size_t>(component)];
    double max = c.m_max, min = c.m_min;
    // The box itself is read, not the member, so callers that untick it first get the component's
    // full range.
    if (m_propMinMax->isChecked()) {
        max = m_pData->GetVisibleMax(component);
        min = m_pData->GetVisibleMin(component);
    }
    // Narrowed to float so that the text has the same form as the one DoDataExchange writes.
    m_max->setText(FormatNumber(static_cast<float>(max)));
    m_min->setText(FormatNumber(static_cast<float>(min)));
}

// Takes back the range, unit vector and cylindrical options when the start step or contour
// changes. Unticking raises signals, so both callers hold m_filling meanwhile.
void CPostDataRenderSelectionDlg::ClearChecks() {
    for (QCheckBox* c : {m_userSelect, m_propMinMax, m_unitVector, m_cylindricalCheck})
        c->setChecked(false);
    SetRowLabels(false);
}

// The captions are set again after the renaming so that each combo stays paired with its label's
// new text.
void CPostDataRenderSelectionDlg::SetRowLabels(bool cylindrical) {
    m_xLabel->setText(cylindrical ? "R:" : "X:");
    m_yLabel->setText(cylindrical ? "Theta:" : "Y:");
    controlnames::Caption(m_xLabel, m_vector[0]);
    controlnames::Caption(m_yLabel, m_vector[1]);
}

// Rows of "None" map to -1, so Apply goes off when all three axes are "None" and on as soon as one
// has a component.
void CPostDataRenderSelectionDlg::UpdateApplyForVectors() {
    bool any = false;
    for (QComboBox* c : m_vector)
        any = any || ComponentAt(c->currentIndex() - 1) >= 0;
    m_apply->setEnabled(any);
}

void CPostDataRenderSelectionDlg::OnStartStepChanged() {
    if (m_filling || IsClosing())
        return;
    m_filling = true;
    // The rows must be remembered before ListComponents clears the combos. Rows are kept instead
    // of component indexes because the new step has its own indexes. A row that no longer exists
    // becomes the first contour or, for a vector, "None".
    const int contour = m_contour->currentIndex();
    int vectors[3];
    for (int axis = 0; axis < 3; ++axis)
        vectors[axis] = m_vector[axis]->currentIndex();
    ListComponents("0.None-Ignore");
    m_contour->setCurrentIndex(contour >= 0 && contour < m_contour->count() ? contour : (m_contour->count() ? 0 : -1));
    for (int axis = 0; axis < 3; ++axis)
        m_vector[axis]->setCurrentIndex(vectors[axis] >= 0 && vectors[axis] < m_vector[axis]->count() ? vectors[axis]
                                                                                                      : 0);
    // The checks are cleared first because ShowContourRange looks at the visible material box.
    ClearChecks();
    ShowContourRange();
    m_filling = false;
    Changed();
}

void CPostDataRenderSelectionDlg::OnEndStepChanged() {
    if (m_filling || IsClosing())
        return;
    // Keeps the range in order: with the start at 5, choosing end 2 moves the end to 5. The flag
    // stops the correction from calling this handler again.
    if (m_startStep->currentIndex() > m_endStep->currentIndex()) {
        m_filling = true;
        m_endStep->setCurrentIndex(m_startStep->currentIndex());
        m_filling = false;
    }
    Changed();
}

void CPostDataRenderSelectionDlg::OnContourChanged() {
    if (m_filling || IsClosing())
        return;
    // The changes made below are consequences of the new contour, so their signals are muted and
    // Changed is called once at the end.
    m_filling = true;
    ClearChecks();
    ShowContourRange();
    m_filling = false;
    Changed();
}

// Does not use Changed, which would enable Apply even after the last vector was set to "None".
void CPostDataRenderSelectionDlg::OnVectorChanged(int /*axis*/) {
    if (m_filling || IsClosing())
        return;
    SetModified(true);
    UpdateApplyForVectors();
}

void CPostDataRenderSelectionDlg::Changed() {
    // Unapplied, so that leaving the page asks; this page's Apply follows its own rule.
    SetModified(true);
    m_apply->setEnabled(true);
}

// All combos are read before any member is written, so a refused choice leaves the working copy
// alone. One chosen axis is enough: with m_listed {8, 9, 10}, rows 0, 2 and 0 give the components
// -1, 9 and -1.
bool CPostDataRenderSelectionDlg::TakeSelection() {
    const int contour = ComponentAt(m_contour->currentIndex());
    int vectors[3];
    for (int axis = 0; axis < 3; ++axis)
        vectors[axis] = ComponentAt(m_vector[axis]->currentIndex() - 1);
    if (vectors[0] < 0 && vectors[1] < 0 && vectors[2] < 0) {
        platform::MessageBox(kNoVector, platform::MB_OK);
        return false;
    }
    // Without a contour in the combo the previous one is kept.
    if (contour >= 0)
        m_contourComponent = contour;
    for (int axis = 0; axis < 3; ++axis)
        m_vectorComponent[axis] = vectors[axis];
    m_firstStep = m_startStep->currentIndex();
    m_lastStep = m_endStep->currentIndex();
    return true;
}

bool CPostDataRenderSelectionDlg::OnApplyButton() {
    // After a failure the button stays enabled, so the user can correct the input and try again.
    if (!Apply())
        return false;
    m_apply->setEnabled(false);
    return true;
}

// The order matters: the fields are read first, then the combos, then the range may be replaced,
// and only then is the choice stored and shown again. It returns true as soon as the choice is in
// the data, even if there is no view to update.
bool CPostDataRenderSelectionDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    if (m_startStep->currentIndex() < 0 || m_endStep->currentIndex() < 0 || m_contour->currentIndex() < 0)
        return false;
    if (!TakeSelection())
        return false;

    // Replaces the numbers read from the fields. It needs the contour component that TakeSelection
    // has just set.
    if (m_visibleMaterialRange) {
        m_rangeMax = m_pData->GetVisibleMax(m_contourComponent);
        m_rangeMin = m_pData->GetVisibleMin(m_contourComponent);
    }
    StoreSelection();
    SetRowLabels(m_cylindrical != 0);
    // Shows the values in use, among them a range that was just taken from the visible materials.
    UpdateData(false);

    if (!m_pDoc)
        return true;
    CViewOptions& o = m_pDoc->m_viewOptions;
    o.m_discreteColours = m_discreteColours;
    o.m_resultStyle = m_resultStyle;
    o.m_animationMode = m_animationMode;
    o.m_frameDelay = static_cast<float>(m_frameDelayValue);
    IDocumentViews* views = m_pDoc->Views();
    // The data and options are already stored at this point, so a missing view is reported but
    // does not fail the Apply.
    if (!views) {
        platform::MessageBox("Failed to access main frame", platform::MB_OK);
        return true;
    }
    views->ShowAnimationBar(m_animationMode != 0);
    views->Redraw3DView();
    if (m_animationMode) {
        // The animation runs once this handler has returned: selecting another tree item
        // meanwhile may delete the page, which the running loop then never touches.
        o.m_animationStopped = 0;
        // The application object is the context, not this page, so deleting the page does not
        // cancel the queued call.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                // The document is looked up when the call runs, as nothing captured earlier would
                // be sure to exist still.
                if (CTOLVDoc* doc = TheDoc())
                    doc->RunCommand(ID_ANIM_PLAY);
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Handles both the main Enter key and the one on the number pad. Accepting the event keeps it from
// going on to the parent widget.
void CPostDataRenderSelectionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        event->accept();
        return;
    }
    COverlapPage::keyPressEvent(event);
}

bool CPostDataRenderSelectionDlg::OnOK() {
    if (!TakeSelection())
        return false;
    StoreSelection();
    return UpdateData(true);
}

// Copies the members without checking them, so callers run TakeSelection first. The scale and
// range are narrowed to float here. View options are not touched; OnApply writes those.
void CPostDataRenderSelectionDlg::StoreSelection() {
    postProcessor::CPostData& d = *m_pData;
    d.m_firstStep = m_firstStep;
    d.m_lastStep = m_lastStep;
    d.m_contourComponent = m_contourComponent;
    d.m_vectorComponentX = m_vectorComponent[0];
    d.m_vectorComponentY = m_vectorComponent[1];
    d.m_vectorComponentZ = m_vectorComponent[2];
    d.m_vectorScale = static_cast<float>(m_vectorScale);
    d.m_rangeMax = static_cast<float>(m_rangeMax);
    d.m_rangeMin = static_cast<float>(m_rangeMin);
    d.m_userRange = m_userRange;
    d.m_visibleMaterialRange = m_visibleMaterialRange;
    d.m_unitVectors = m_unitVectors;
    d.m_cylindrical = m_cylindrical;
}

} // namespace postProcessorGUI
