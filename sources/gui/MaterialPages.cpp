/*
 * Three editor pages work on one material, found by its position in the document's list rather
 * than by its ID, so a changed ID does not lose it. OnInitDialog builds the widgets and copies the
 * material into the page's members, DoDataExchange moves values between members and widgets, and
 * OnApply checks them before it writes to the material. Curve and coordinate lists stand outside
 * that exchange and are read directly in OnApply. The "More" dialogs store into the material as
 * soon as they are accepted, without waiting for Apply.
 */
#include "sources/gui/MaterialPages.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/ControlNames.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"
#include "platform/Platform.h"
#include "sources/gui/MaterialDialogs.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace pagefields;

namespace {

// Gives null when the position is outside the list or when the material there is of another type,
// since dynamic_cast on a pointer fails that way. Callers look the material up each time instead
// of keeping the pointer, and must test for null.
template <class T>
T* MaterialAt(CTOLVDoc& doc, int index) {
    auto& list = doc.m_materials.m_materials;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return dynamic_cast<T*>(list[static_cast<std::size_t>(index)].get());
}

// An ID another material of the kind has is taken as typed (a file may hold it so too); the save
// and Run Solver name it until the IDs differ.
void TakeId(const CMaterialSet& set, CMaterialProperty& m, int id) {
    if (m.m_id == id)
        return;
    // The ID is stored before the search for a duplicate, because the search is handed the
    // material itself. An unchanged ID has already returned above, so applying other edits does
    // not repeat the warning.
    m.m_id = id;
    if (set.OtherWithId(m))
        platform::MessageBox(std::string("Another ") + CMaterialSet::KindWord(m.m_kind) + " material has the ID " +
                                 std::to_string(id) + ". The solver is not started until the IDs differ.",
                             platform::MB_ICONWARNING);
}

} // namespace

// ------------------------------------------------------------------ volume

CMaterialVolumeDlg::CMaterialVolumeDlg(CTOLVDoc& doc, int index) : m_doc(doc), m_index(index) {
    setObjectName("CMaterialVolumeDlg");
}

CMaterialPropertyVolume* CMaterialVolumeDlg::Material() const {
    return MaterialAt<CMaterialPropertyVolume>(m_doc, m_index);
}

// The page's members are loaded before the base class's OnInitDialog runs, and the enabled states
// are set after it, when the check boxes can be read. Without a matching material the page fails
// before any widget is made.
bool CMaterialVolumeDlg::OnInitDialog() {
    CMaterialPropertyVolume* m = Material();
    if (!m)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editId = AddColorEdit(grid, 0, 0, "Material ID:");
    m_editType = AddEdit(grid, 0, 2, "Type:");
    m_editType->setReadOnly(true);
    m_checkReduced = new QCheckBox("Is reduced potential");
    grid->addWidget(m_checkReduced, 1, 0);
    m_editPotential = new QLineEdit;
    m_editPotential->setAccessibleName("Potential number");
    grid->addWidget(m_editPotential, 1, 1);
    m_checkNonlinear = new QCheckBox("Is nonlinear");
    grid->addWidget(m_checkNonlinear, 2, 0);
    m_editSigma = AddEdit(grid, 3, 0, "Conductivity [S/m]:");
    m_editMu = AddEdit(grid, 4, 0, "Relative permeability:");
    m_comboCurve = AddCombo(grid, 5, 0, "B-H curve:");
    m_more = new QPushButton("More ...");
    grid->addWidget(m_more, 5, 3);
    m_checkDeformable = new QCheckBox("Is deformable ");
    m_checkRigid = new QCheckBox("Is rigid");
    m_checkDynamicForce = new QCheckBox("Add to computation of force for dynamic motion");
    m_checkThin = new QCheckBox("Is thin elements");
    grid->addWidget(m_checkDeformable, 6, 0);
    grid->addWidget(m_checkRigid, 6, 1);
    grid->addWidget(m_checkDynamicForce, 7, 0, 1, 4);
    grid->addWidget(m_checkThin, 8, 0);
    layout->addLayout(grid);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    m_editType->setText(QString::fromStdString(m->m_typeName));
    m_id = m->m_id;
    m_reduced = m->m_reducedPotential;
    // The exchange accepts potential numbers from 1 upwards, so a stored 0 is shown as 1. The
    // material itself keeps its 0 until the reduced potential is applied.
    m_potential = m->m_potentialNo > 0 ? m->m_potentialNo : 1;
    m_nonlinear = m->m_nonlinear;
    m_sigma = m->m_sigma;
    m_mu = m->m_mu;
    m_deformable = m->m_deformable;
    m_rigid = m->m_rigid;
    // A reduced potential excludes the dynamic force, so a material that holds both is shown
    // without the force, as UpdateEnabling would also force it.
    m_dynamicForce = m->m_reducedPotential ? 0 : m->m_dynamicForce;
    m_thin = m->m_thin;
    sourcepages::FillCurveCombo(m_comboCurve, m_doc.m_materials.m_bhCurves, false, m->m_bhCurveId);
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);

    connect(m_more, &QPushButton::clicked, this, [this] { OnMore(); });
    for (QCheckBox* box : {m_checkReduced, m_checkNonlinear})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    WatchChanges(this);
    const bool ok = COverlapPage::OnInitDialog();
    // This direct call is needed because toggled is emitted only on a change: boxes that stay
    // unticked during loading would never trigger it.
    UpdateEnabling();
    return ok;
}

// The states depend on the page's boxes and on document settings. With motion type 0, the
// deformable, rigid and dynamic force boxes are all disabled; the first two need the mesh
// deformation type, while the force accepts any motion as long as the potential is not reduced.
void CMaterialVolumeDlg::UpdateEnabling() {
    const int motion = m_doc.m_simulation.m_motionType;
    const bool reduced = m_checkReduced->isChecked();
    const bool nonlinear = m_checkNonlinear->isChecked();
    m_editPotential->setEnabled(reduced);
    m_comboCurve->setEnabled(nonlinear);
    m_editMu->setEnabled(!nonlinear);
    m_checkDeformable->setEnabled(motion == analysis::MOTION_MESH_DEFORM);
    m_checkRigid->setEnabled(motion == analysis::MOTION_MESH_DEFORM);
    m_checkDynamicForce->setEnabled(motion != 0 && !reduced);
    if (reduced)
        m_checkDynamicForce->setChecked(false);
    m_checkThin->setEnabled(m_doc.m_calcOptions.m_thinElement != 0);
}

// The boxes are exchanged first, then the fields until one is refused. A refusal while saving can
// leave some members already updated, which does not touch the material because OnApply writes to
// it only after success. A conductivity of 0 is allowed, but a permeability of 0 is below
// kMinRelative.
bool CMaterialVolumeDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, m_checkReduced, m_reduced);
    ExchangeCheck(save, m_checkNonlinear, m_nonlinear);
    ExchangeCheck(save, m_checkDeformable, m_deformable);
    ExchangeCheck(save, m_checkRigid, m_rigid);
    ExchangeCheck(save, m_checkDynamicForce, m_dynamicForce);
    ExchangeCheck(save, m_checkThin, m_thin);
    return Integer(save, m_editId, m_id, 1, kMaxMaterialId) &&
           Integer(save, m_editPotential, m_potential, 1, kMaxMaterialId) &&
           Number(save, m_editSigma, m_sigma, 0, kMaxConductivity) &&
           Number(save, m_editMu, m_mu, kMinRelative, kMaxRelative);
}

bool CMaterialVolumeDlg::OnApply() {
    CMaterialPropertyVolume* m = Material();
    // UpdateData(true) has to come before the rest, since the checks and assignments below use the
    // page's members. Both this exit and the missing curve leave the material unchanged.
    if (!m || !UpdateData(true))
        return false;
    const int curveId = sourcepages::SelectedCurveId(m_comboCurve, m_doc.m_materials.m_bhCurves, false);
    // Curve 0 in the file means a linear material: a nonlinear one needs a curve.
    if (m_nonlinear && curveId <= 0) {
        platform::MessageBox("Please select a B-H curve for a nonlinear material.", platform::MB_ICONEXCLAMATION);
        m_comboCurve->setFocus();
        return false;
    }
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);
    // A duplicate ID only brings up a warning, so the remaining values are still stored.
    TakeId(m_doc.m_materials, *m, m_id);
    m->m_reducedPotential = m_reduced;
    m->m_nonlinear = m_nonlinear;
    // Switching the reduced potential off keeps the number the material had.
    if (m_reduced)
        m->m_potentialNo = m_potential;
    else if (m->m_potentialNo > 0)
        m_potential = m->m_potentialNo;
    m->m_deformable = m_deformable;
    m->m_rigid = m_rigid;
    m->m_thin = m_thin;
    m->m_dynamicForce = m_dynamicForce;
    m->m_sigma = m_sigma;
    m->m_mu = m_mu;
    // A linear material drops its curve, whatever the list shows, so the nonlinear flag and the
    // curve ID stay in step.
    m->m_bhCurveId = m_nonlinear ? curveId : 0;
    // Without a curve there is no nonlinear anisotropy nor packing block to write.
    if (!m_nonlinear) {
        m->m_bhMuAniso = 0;
        m->m_packing = 0;
    }
    // The list of potential IDs is rebuilt from the document, so it has to follow the changes to
    // the reduced flag and the potential number above.
    m_doc.m_potentialIds = m_doc.PotentialIds();
    // Shows the members again because the potential number may have been put back. With 3 stored,
    // 7 typed and the reduced box off, the material keeps 3 and the field returns to 3.
    UpdateData(false);
    sourcepages::RefreshRow(this, PANEL_MATERIALS, m_index);
    return true;
}

// The dialog edits a copy, since the nonlinear box on the page may differ from the material until
// Apply. If the box was just ticked on a linear material, the copy is nonlinear and the dialog
// offers the packing and curve fields.
void CMaterialVolumeDlg::OnMore() {
    CMaterialPropertyVolume* m = Material();
    if (!m)
        return;
    // The dialog judges its nonlinear fields by the material's state as the page shows it.
    CMaterialPropertyVolume shown = *m;
    shown.m_nonlinear = m_checkNonlinear->isChecked();
    CMaterialDlg dialog(shown, m_doc.m_coords, m_doc.m_materials.m_bhCurves, this);
    if (DialogChanged(dialog.exec())) {
        // Puts the stored nonlinear flag back before the copy replaces the material, so this box
        // still takes effect only through Apply. If it is unticked again by then, OnApply clears
        // the nonlinear anisotropy and the packing.
        shown.m_nonlinear = m->m_nonlinear;
        *m = shown;
    }
}

// ------------------------------------------------------------------ surface

CMaterialSurfaceDlg::CMaterialSurfaceDlg(CTOLVDoc& doc, int index) : m_doc(doc), m_index(index) {
    setObjectName("CMaterialSurfaceDlg");
}

CMaterialPropertySurface* CMaterialSurfaceDlg::Material() const {
    return MaterialAt<CMaterialPropertySurface>(m_doc, m_index);
}

// Follows the same order as the volume page: widgets, members, connections, base class, enabled
// states.
bool CMaterialSurfaceDlg::OnInitDialog() {
    CMaterialPropertySurface* m = Material();
    if (!m)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editId = AddColorEdit(grid, 0, 0, "Material ID:");
    m_comboType = AddCombo(grid, 1, 0, "Type:");
    // The order of the entries is part of the stored data. The surface type is the row plus 1, so
    // "2. Gap" in row 1 is type 2, while the impedance type is the row itself. A new entry
    // therefore belongs at the end.
    m_comboType->addItems({"1. Surface impedance", "2. Gap", "3. Non-magnetic plate"});
    m_comboImpType = AddCombo(grid, 2, 0, "Impedance type:");
    m_comboImpType->addItems({"0. Linear", "1. Nonlinear, H is sinusoidal", "2. Nonlinear, E is sinusoidal",
                              "3. Linear + Nonlinear, H is sinusoidal", "4. Linear + Nonlinear, E is sinusoidal"});
    m_editThickness = AddEdit(grid, 3, 0, "Thickness [m]:");
    m_editSigma = AddEdit(grid, 4, 0, "Conductivity [S/m]:");
    m_editMu = AddEdit(grid, 5, 0, "Relative permeability:");
    m_comboCurve = AddCombo(grid, 6, 0, "B-H curve:");
    m_editAgarwal = AddEdit(grid, 7, 0, "Agarwal factor:");
    m_editK = AddEdit(grid, 8, 0, "K factor:");
    m_editHKnee = AddEdit(grid, 9, 0, "H at knee point [A/m]:");
    m_more = new QPushButton("More...");
    grid->addWidget(m_more, 10, 1);
    layout->addLayout(grid);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    m_id = m->m_id;
    m_type = m->m_surfaceType;
    m_impType = m->m_impType;
    m_thickness = m->m_thickness;
    m_sigma = m->m_sigma;
    m_mu = m->m_mu;
    m_agarwal = m->m_agarwal;
    m_k = m->m_kFactor;
    m_hKnee = m->m_hKnee;
    sourcepages::FillCurveCombo(m_comboCurve, m_doc.m_materials.m_bhCurves, false, m->m_bhCurveId);
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);
    connect(m_more, &QPushButton::clicked, this, [this] { OnMore(); });
    connect(m_comboType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabling(); });
    connect(m_comboImpType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabling(); });
    WatchChanges(this);
    const bool ok = COverlapPage::OnInitDialog();
    // Both lists can already stand at row 0 when type 1 with impedance type 0 is loaded. No index
    // change is signalled then, so the states are set here.
    UpdateEnabling();
    return ok;
}

// Uses the rows shown in the lists, not m_type and m_impType, which may lag behind until the next
// save. The curve, Agarwal, K and knee fields need both a surface impedance and an impedance type
// above 0. Thickness serves the gap and the plate, and the extra dialog the plate alone.
void CMaterialSurfaceDlg::UpdateEnabling() {
    const int type = m_comboType->currentIndex() + 1;
    const bool impedance = type == SURFACE_IMPEDANCE;
    const bool nonlinear = impedance && m_comboImpType->currentIndex() > 0;
    m_comboImpType->setEnabled(impedance);
    m_editThickness->setEnabled(type == SURFACE_GAP || type == SURFACE_PLATE);
    for (QWidget* w : {static_cast<QWidget*>(m_comboCurve), static_cast<QWidget*>(m_editAgarwal),
                       static_cast<QWidget*>(m_editK), static_cast<QWidget*>(m_editHKnee)})
        w->setEnabled(nonlinear);
    m_more->setEnabled(type == SURFACE_PLATE);
}

bool CMaterialSurfaceDlg::DoDataExchange(bool save) {
    // The list counts from 0 and the type from 1, so a local row carries the value both ways: type
    // 3 selects row 2, and row 2 is saved as 3. m_type is written only when saving.
    int typeRow = m_type - 1;
    ExchangeCombo(save, m_comboType, typeRow);
    ExchangeCombo(save, m_comboImpType, m_impType);
    if (save)
        m_type = typeRow + 1;
    // The lower limit of the permeability is 1 here, not kMinRelative as on the volume page. A
    // thickness of 0 passes at this point, since the limit that depends on the surface type is
    // left to OnApply.
    return Integer(save, m_editId, m_id, 1, kMaxMaterialId) &&
           Number(save, m_editThickness, m_thickness, 0, 10000000) &&
           Number(save, m_editSigma, m_sigma, 0, kMaxConductivity) && Number(save, m_editMu, m_mu, 1, kMaxRelative) &&
           Number(save, m_editAgarwal, m_agarwal, 0, 1) && Number(save, m_editK, m_k) &&
           Number(save, m_editHKnee, m_hKnee);
}

bool CMaterialSurfaceDlg::OnApply() {
    CMaterialPropertySurface* m = Material();
    if (!m || !UpdateData(true))
        return false;
    // A plate needs a real thickness, so the 0 let through by the exchange is refused here, before
    // anything is written to the material.
    if (m_type == SURFACE_PLATE && m_thickness <= 0) {
        numberedits::Refuse(m_editThickness, "Please insert a strictly positive number.", true);
        return false;
    }
    if (m_type == SURFACE_GAP && m_thickness < 0) {
        numberedits::Refuse(m_editThickness, "Please insert a positive number.", true);
        return false;
    }
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);
    TakeId(m_doc.m_materials, *m, m_id);
    m->m_surfaceType = m_type;
    m->m_impType = m_impType;
    m->m_thickness = m_thickness;
    m->m_mu = m_mu;
    m->m_sigma = m_sigma;
    // The curve is replaced only by a valid choice. If curve 4 is stored and nothing is selected,
    // 4 remains, also for types that do not use it; the volume page instead resets a linear
    // material to 0.
    const int curveId = sourcepages::SelectedCurveId(m_comboCurve, m_doc.m_materials.m_bhCurves, false);
    if (curveId > 0)
        m->m_bhCurveId = curveId;
    m->m_agarwal = m_agarwal;
    m->m_kFactor = m_k;
    m->m_hKnee = m_hKnee;
    sourcepages::RefreshRow(this, PANEL_MATERIALS, m_index);
    return true;
}

void CMaterialSurfaceDlg::OnMore() {
    CMaterialPropertySurface* m = Material();
    if (!m)
        return;
    // The dialog gets the material itself and not a copy, because it does not depend on unsaved
    // page values and writes only when accepted. The result is passed on to DialogChanged, and
    // nothing has to be copied back.
    CMaterialSurfaceMoreDlg dialog(*m, m_doc.m_coords, this);
    DialogChanged(dialog.exec());
}

// ------------------------------------------------------------------ permittivity / conductivity

CMaterialElectrostaticsDlg::CMaterialElectrostaticsDlg(CTOLVDoc& doc, int index, int mode)
    : m_doc(doc), m_index(index), m_mode(mode) {
    setObjectName("CMaterialElectrostaticsDlg");
}

CMaterialPropertyVolume* CMaterialElectrostaticsDlg::Material() const {
    return MaterialAt<CMaterialPropertyVolume>(m_doc, m_index);
}

// One page serves two quantities, and m_mode picks captions and members alike. It fails for a
// material that is not of the volume type.
bool CMaterialElectrostaticsDlg::OnInitDialog() {
    CMaterialPropertyVolume* m = Material();
    if (!m)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editId = AddColorEdit(grid, 0, 0, "Property ID:");
    m_valueLabel = new QLabel(m_mode == 0 ? "Permitivity:" : "Conductivity:");
    m_editValue = new QLineEdit;
    grid->addWidget(m_valueLabel, 1, 0);
    grid->addWidget(m_editValue, 1, 1);
    controlnames::Caption(m_valueLabel, m_editValue);
    m_checkAniso = new QCheckBox(m_mode == 0 ? "Permitivity anisotropy:" : "Conductivity anisotropy:");
    grid->addWidget(m_checkAniso, 2, 0, 1, 2);
    const char* xyz[3] = {"X:", "Y:", "Z:"};
    for (int i = 0; i < 3; ++i)
        m_editFactor[i] = AddEdit(grid, 3 + i, 0, xyz[i]);
    m_comboCoord = AddCombo(grid, 6, 0, "Coordinate system:");
    layout->addLayout(grid);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // The permittivity is held in the members that other analyses use for the permeability: m_mu,
    // m_muAniso and their factors and system. Mode 0 reads these, and any other mode reads the
    // conductivity set. OnApply must choose the same way.
    const bool eps = m_mode == 0;
    m_id = m->m_id;
    m_value = eps ? m->m_mu : m->m_sigma;
    m_aniso = eps ? m->m_muAniso : m->m_sigmaAniso;
    const CPoints& f = eps ? m->m_muAnisoFactors : m->m_sigmaAnisoFactors;
    m_factor[0] = f.m_x;
    m_factor[1] = f.m_y;
    m_factor[2] = f.m_z;
    FillCoordCombo(m_comboCoord, m_doc.m_coords);
    SelectCoordId(m_comboCoord, m_doc.m_coords, eps ? m->m_muAnisoCoordId : m->m_sigmaAnisoCoordId);
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);
    connect(m_checkAniso, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    WatchChanges(this);
    const bool ok = COverlapPage::OnInitDialog();
    UpdateEnabling();
    return ok;
}

void CMaterialElectrostaticsDlg::UpdateEnabling() {
    const bool on = m_checkAniso->isChecked();
    for (QLineEdit* e : m_editFactor)
        e->setEnabled(on);
    m_comboCoord->setEnabled(on);
}

bool CMaterialElectrostaticsDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, m_checkAniso, m_aniso);
    // The permittivity's sign carries the anisotropy flag, so it stays above 0.
    const double low = m_mode == 0 ? kMinRelative : 0;
    // The limits follow the quantity: 1e-6 to 1e10 for the permittivity, 0 to 1e24 for the
    // conductivity. The three factors are read with no limits given here, whether or not the
    // anisotropy is ticked.
    const double high = m_mode == 0 ? kMaxRelative : kMaxConductivity;
    return Integer(save, m_editId, m_id, 1, kMaxMaterialId) && Number(save, m_editValue, m_value, low, high) &&
           Number(save, m_editFactor[0], m_factor[0]) && Number(save, m_editFactor[1], m_factor[1]) &&
           Number(save, m_editFactor[2], m_factor[2]);
}

bool CMaterialElectrostaticsDlg::OnApply() {
    CMaterialPropertyVolume* m = Material();
    if (!m || !UpdateData(true))
        return false;
    // The system is read from the list after the fields have passed. It is required only for an
    // anisotropic value, and an empty optional is accepted otherwise.
    const std::optional<int> coordId = SelectedCoordId(m_comboCoord, m_doc.m_coords);
    if (m_aniso && !coordId) {
        platform::MessageBox("Please select a coordinate system.", platform::MB_ICONEXCLAMATION);
        m_comboCoord->setFocus();
        return false;
    }
    // A conductivity of 0 cannot carry the anisotropy's sign; the file would expect no block.
    if (m_aniso && m_value <= 0) {
        // Only the conductivity can get here, because the exchange already holds the permittivity
        // at 1e-6 or more. A conductivity of 0 is accepted while the box is unticked.
        numberedits::Refuse(m_editValue, "An anisotropic value must be above 0.");
        return false;
    }
    sourcepages::ShowIdColour(m_editId, *m_doc.m_pMesh, m_id, 3);
    TakeId(m_doc.m_materials, *m, m_id);
    // The factors are stored even with the anisotropy off, so they are still there when it is
    // switched on again. The system likewise changes only if one is chosen; otherwise the old ID
    // stays.
    CPoints factors;
    factors.m_x = m_factor[0];
    factors.m_y = m_factor[1];
    factors.m_z = m_factor[2];
    // Only the set that belongs to the mode is written, so editing the permittivity leaves the
    // material's conductivity values alone, and the reverse.
    if (m_mode == 0) {
        m->m_mu = m_value;
        m->m_muAniso = m_aniso;
        if (coordId)
            m->m_muAnisoCoordId = *coordId;
        m->m_muAnisoFactors = factors;
    } else {
        m->m_sigma = m_value;
        m->m_sigmaAniso = m_aniso;
        if (coordId)
            m->m_sigmaAnisoCoordId = *coordId;
        m->m_sigmaAnisoFactors = factors;
    }
    // The row is refreshed last, when the material already holds the new values.
    sourcepages::RefreshRow(this, PANEL_MATERIALS, m_index);
    return true;
}
