/*
 * Builds two dialogs that edit a material they hold by reference, and supplies the rounding used
 * for the packing factor. Each constructor lays out the widgets, fills them from the material
 * before the check boxes are connected, and then sets the enabled state once. The accept overrides
 * read the widgets back into local values through the same helpers, and a helper that returns
 * false keeps the dialog open because QDialog::accept is not reached. The material, the coordinate
 * list and the curve list are references, so they must outlive the dialog.
 */
#include "sources/gui/MaterialDialogs.h"

#include "common/gui/PageFields.h"
#include "platform/Platform.h"
#include "sources/MaterialSet.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace pagefields;

// The value is printed and parsed back, which leaves five significant digits: 0.123456 becomes
// "0.12346" and then 0.12346, while 0.999996 becomes "1". Such a text takes about a dozen
// characters at most, so the buffer is large enough for every double.
double RoundAsPrinted(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5g", value);
    return std::strtod(text, nullptr);
}

namespace {

constexpr const char* kNoCoordText = "Please select a coordinate system.";

// Three captioned factor fields in one row of `grid`.
void AddTriple(QGridLayout* grid, int row, const char* const captions[3], QLineEdit* edits[3]) {
    // Captions go to columns 0, 2 and 4, which leaves the column after each one for its field. The
    // six columns match the spans used by the check boxes and coordinate lists in the same grids.
    for (int i = 0; i < 3; ++i)
        edits[i] = AddEdit(grid, row, 2 * i, captions[i]);
}

// Reads three fields into a local array and copies them to the point only when all have passed, so
// a refusal at Y does not leave a new X behind. The loop stops at the first refusal. The default
// limits are wide enough to allow negative values.
bool TakePoint(QLineEdit* const edits[3], CPoints& point, double low = -1e300, double high = 1e300) {
    double v[3] = {point.m_x, point.m_y, point.m_z};
    for (int i = 0; i < 3; ++i)
        if (!Number(true, edits[i], v[i], low, high))
            return false;
    point.m_x = v[0];
    point.m_y = v[1];
    point.m_z = v[2];
    return true;
}

// Number works on a variable in both directions, true to read the field and false to show the
// value, so the coordinates are copied to an array first.
void ShowPoint(QLineEdit* const edits[3], CPoints point) {
    double v[3] = {point.m_x, point.m_y, point.m_z};
    for (int i = 0; i < 3; ++i)
        Number(false, edits[i], v[i]);
}

// The id of the chosen system; with the option off and no row chosen, the old id stays.
bool TakeCoord(QComboBox* combo, const std::vector<CCoord>& coords, bool needed, int& id) {
    // A chosen system is stored even while its option is off, so the choice is still there when
    // the option is switched on later.
    if (std::optional<int> chosen = SelectedCoordId(combo, coords)) {
        id = *chosen;
        return true;
    }
    // Nothing is chosen from here on. That is accepted for an option that is off; otherwise the
    // user is told and the focus goes to the list at fault.
    if (!needed)
        return true;
    platform::MessageBox(kNoCoordText, platform::MB_ICONEXCLAMATION);
    combo->setFocus();
    return false;
}

// The list is placed a second time so that it spans columns 1 to 5, beside its caption in column
// 0. It must be filled before the ID can be selected in it.
QComboBox* CoordCombo(QGridLayout* grid, int row, const char* caption, const std::vector<CCoord>& coords, int id) {
    QComboBox* combo = AddCombo(grid, row, 0, caption);
    grid->addWidget(combo, row, 1, 1, 5);
    FillCoordCombo(combo, coords);
    SelectCoordId(combo, coords, id);
    return combo;
}

// QDialog::accept is virtual, so OK runs the override of the dialog passed in, and that override
// decides whether the dialog closes. The dialog is the parent and deletes the buttons.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CMaterialDlg::CMaterialDlg(CMaterialPropertyVolume& material, const std::vector<CCoord>& coords,
                           const std::vector<std::unique_ptr<CTable>>& curves, QWidget* parent)
    : QDialog(parent), m_material(material), m_coords(coords), m_curves(curves) {
    setWindowTitle("Material properties");
    auto* layout = new QVBoxLayout(this);
    const char* xyz[3] = {"X:", "Y:", "Z:"};

    auto* sigmaBox = new QGroupBox(this);
    auto* sg = new QGridLayout(sigmaBox);
    m_checkSigma = new QCheckBox("Conductivity anisotropy:");
    sg->addWidget(m_checkSigma, 0, 0, 1, 6);
    AddTriple(sg, 1, xyz, m_sigma);
    m_coordSigma = CoordCombo(sg, 2, "Coordinate system:", coords, material.m_sigmaAnisoCoordId);
    layout->addWidget(sigmaBox);

    auto* muBox = new QGroupBox(this);
    auto* mg = new QGridLayout(muBox);
    m_checkMu = new QCheckBox("Magnetic  anisotropy:    ");
    m_checkBhMu = new QCheckBox("Nonlinear  anisotropy:    ");
    mg->addWidget(m_checkMu, 0, 0, 1, 3);
    mg->addWidget(m_checkBhMu, 0, 3, 1, 3);
    AddTriple(mg, 1, xyz, m_mu);
    m_coordMu = CoordCombo(mg, 2, "Coordinate system:", coords, material.m_muAnisoCoordId);
    const char* curveCaptions[3] = {"B-H curve X:", "B-H curve Y:", "B-H curve Z:"};
    const int curveIds[3] = {material.m_bhCurveIdX, material.m_bhCurveIdY, material.m_bhCurveIdZ};
    for (int i = 0; i < 3; ++i) {
        m_curve[i] = AddCombo(mg, 3, 2 * i, curveCaptions[i]);
        sourcepages::FillCurveCombo(m_curve[i], curves, true, curveIds[i]);
    }
    layout->addWidget(muBox);

    auto* packBox = new QGroupBox(this);
    auto* pg = new QGridLayout(packBox);
    m_checkPacking = new QCheckBox("Packing:  ");
    pg->addWidget(m_checkPacking, 0, 0, 1, 6);
    const char* dxyz[3] = {"DX:", "DY:", "DZ:"};
    AddTriple(pg, 1, dxyz, m_direction);
    m_packingFactor = AddEdit(pg, 2, 0, "Packing factor:");
    m_coordPacking = CoordCombo(pg, 3, "Coordinate system:", coords, material.m_packingCoordId);
    layout->addWidget(packBox);

    auto* lossBox = new QGroupBox(this);
    auto* lg = new QGridLayout(lossBox);
    m_checkIronLoss = new QCheckBox("Iron loss:  ");
    lg->addWidget(m_checkIronLoss, 0, 0, 1, 6);
    m_massDensity = AddEdit(lg, 1, 0, "Mass density:");
    m_ke = AddEdit(lg, 1, 2, "Ke factor:");
    m_kh = AddEdit(lg, 1, 4, "Kh factor:");
    m_coordIronLoss = CoordCombo(lg, 2, "Coordinate system for definition:", coords, material.m_ironLoss.m_coordId);
    layout->addWidget(lossBox);
    layout->addWidget(OkCancel(this));

    m_checkSigma->setChecked(material.m_sigmaAniso != 0);
    ShowPoint(m_sigma, material.m_sigmaAnisoFactors);
    // The material stores linear and nonlinear magnetic anisotropy as separate flags, but this box
    // stands for either. With m_muAniso 0 and m_bhMuAniso 1 both boxes are ticked, and accept
    // turns them back into 0 and 1.
    m_checkMu->setChecked(material.m_muAniso != 0 || material.m_bhMuAniso != 0);
    m_checkBhMu->setChecked(material.m_bhMuAniso != 0);
    ShowPoint(m_mu, material.m_muAnisoFactors);
    m_checkPacking->setChecked(material.m_packing != 0);
    ShowPoint(m_direction, material.m_packingDirection);
    double factor = material.m_packingFactor;
    Number(false, m_packingFactor, factor);
    m_checkIronLoss->setChecked(material.m_ironLossOn != 0);
    double loss[3] = {material.m_ironLoss.m_massDensity, material.m_ironLoss.m_ke, material.m_ironLoss.m_kh};
    Number(false, m_massDensity, loss[0]);
    Number(false, m_ke, loss[1]);
    Number(false, m_kh, loss[2]);

    // Nonlinear anisotropy rides on the magnetic one: setting it sets that, clearing that clears it.
    connect(m_checkBhMu, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_checkMu->setChecked(true);
        UpdateEnabling();
    });
    // The two handlers cannot call each other without end: each pushes the other box one way only,
    // and setChecked emits toggled only when the state changes.
    connect(m_checkMu, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_checkBhMu->setChecked(false);
        UpdateEnabling();
    });
    for (QCheckBox* box : {m_checkSigma, m_checkPacking, m_checkIronLoss})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
}

// Derives every enabled state anew from the check boxes and the material's nonlinear flag, which
// does not change while the dialog is open. Disabling a box does not untick it, so accept has to
// test the nonlinear flag again.
void CMaterialDlg::UpdateEnabling() {
    const bool nonlinear = m_material.m_nonlinear != 0;
    const bool sigma = m_checkSigma->isChecked();
    for (QLineEdit* e : m_sigma)
        e->setEnabled(sigma);
    m_coordSigma->setEnabled(sigma);
    const bool mu = m_checkMu->isChecked();
    for (QLineEdit* e : m_mu)
        e->setEnabled(mu);
    m_coordMu->setEnabled(mu);
    m_checkBhMu->setEnabled(nonlinear);
    for (QComboBox* c : m_curve)
        c->setEnabled(nonlinear && m_checkBhMu->isChecked());
    m_checkPacking->setEnabled(nonlinear);
    const bool packing = nonlinear && m_checkPacking->isChecked();
    for (QLineEdit* e : m_direction)
        e->setEnabled(packing);
    m_packingFactor->setEnabled(packing);
    m_coordPacking->setEnabled(packing);
    const bool loss = m_checkIronLoss->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_massDensity), static_cast<QWidget*>(m_ke),
                       static_cast<QWidget*>(m_kh), static_cast<QWidget*>(m_coordIronLoss)})
        w->setEnabled(loss);
}

void CMaterialDlg::accept() {
    // Everything is taken into locals first: a refused field leaves the material as it was.
    CMaterialPropertyVolume m = m_material;
    m.m_sigmaAniso = m_checkSigma->isChecked();
    // At most one of the two magnetic flags is set, and the nonlinear one must be worked out
    // first. With both boxes ticked on a linear material, m_bhMuAniso becomes 0 and m_muAniso 1,
    // so the linear anisotropy survives.
    m.m_bhMuAniso = m_checkBhMu->isChecked() && m_material.m_nonlinear;
    m.m_muAniso = m_checkMu->isChecked() && !m.m_bhMuAniso;
    m.m_packing = m_checkPacking->isChecked() && m_material.m_nonlinear;
    m.m_ironLossOn = m_checkIronLoss->isChecked();
    // The || chain stops at the first refusal, so the user gets one message at a time. The
    // magnetic system is needed for either kind of magnetic anisotropy.
    if (!TakeCoord(m_coordSigma, m_coords, m.m_sigmaAniso, m.m_sigmaAnisoCoordId) ||
        !TakeCoord(m_coordMu, m_coords, m.m_muAniso || m.m_bhMuAniso, m.m_muAnisoCoordId) ||
        !TakeCoord(m_coordPacking, m_coords, m.m_packing, m.m_packingCoordId) ||
        !TakeCoord(m_coordIronLoss, m_coords, m.m_ironLossOn, m.m_ironLoss.m_coordId))
        return;
    if (!TakePoint(m_sigma, m.m_sigmaAnisoFactors) || !TakePoint(m_mu, m.m_muAnisoFactors) ||
        !TakePoint(m_direction, m.m_packingDirection) || !Number(true, m_packingFactor, m.m_packingFactor, 0, 1) ||
        !Number(true, m_massDensity, m.m_ironLoss.m_massDensity) || !Number(true, m_ke, m.m_ironLoss.m_ke) ||
        !Number(true, m_kh, m.m_ironLoss.m_kh))
        return;
    // Rounding follows the range check and cannot leave 0 to 1, since both ends print exactly.
    m.m_packingFactor = RoundAsPrinted(m.m_packingFactor);
    // The pointers let one loop fill the three separate curve members in the order of the lists. A
    // negative result is stored as 0.
    int* axes[3] = {&m.m_bhCurveIdX, &m.m_bhCurveIdY, &m.m_bhCurveIdZ};
    for (int i = 0; i < 3; ++i)
        *axes[i] = std::max(0, sourcepages::SelectedCurveId(m_curve[i], m_curves, true));
    // This is the only write to the caller's material. QDialog::accept then ends exec with the
    // accepted result.
    m_material = m;
    QDialog::accept();
}

CMaterialSurfaceMoreDlg::CMaterialSurfaceMoreDlg(CMaterialProperty& material, const std::vector<CCoord>& coords,
                                                 QWidget* parent)
    : QDialog(parent), m_material(material), m_coords(coords) {
    setWindowTitle("Material properties");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_checkSigma = new QCheckBox("Conductivity anisotropy:");
    grid->addWidget(m_checkSigma, 0, 0, 1, 6);
    const char* xyz[3] = {"X:", "Y:", "Z:"};
    AddTriple(grid, 1, xyz, m_factor);
    m_coord = CoordCombo(grid, 2, "Coordinate system:", coords, material.m_sigmaAnisoCoordId);
    layout->addLayout(grid);
    layout->addWidget(OkCancel(this));
    m_checkSigma->setChecked(material.m_sigmaAniso != 0);
    ShowPoint(m_factor, material.m_sigmaAnisoFactors);
    // The lambda captures only the dialog pointer, so the connection can keep its own copy. It is
    // also called directly below, because the box was set before the connection existed.
    auto enable = [this] {
        const bool on = m_checkSigma->isChecked();
        for (QLineEdit* e : m_factor)
            e->setEnabled(on);
        m_coord->setEnabled(on);
    };
    connect(m_checkSigma, &QCheckBox::toggled, this, enable);
    enable();
}

// Flag, system and factors are gathered in locals and written to the material together after the
// last check. The coordinate system is required only when the box is ticked.
void CMaterialSurfaceMoreDlg::accept() {
    const int on = m_checkSigma->isChecked();
    int coordId = m_material.m_sigmaAnisoCoordId;
    CPoints factors = m_material.m_sigmaAnisoFactors;
    double v[3] = {factors.m_x, factors.m_y, factors.m_z};
    if (!TakeCoord(m_coord, m_coords, on, coordId) || !Number(true, m_factor[0], v[0], 0, 1) ||
        !Number(true, m_factor[1], v[1], 0, 1) || !Number(true, m_factor[2], v[2]))
        return;
    factors.m_x = v[0];
    factors.m_y = v[1];
    factors.m_z = v[2];
    m_material.m_sigmaAniso = on;
    m_material.m_sigmaAnisoCoordId = coordId;
    m_material.m_sigmaAnisoFactors = factors;
    QDialog::accept();
}
