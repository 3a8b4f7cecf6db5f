/*
 * Collects ids of points, curves or surfaces and, on OK, runs the action of the view's current
 * edit mode on them. Picks, typed ids and Select All go through Append, which fills m_ids and the
 * visible list together. OnOK checks the ids, lets RunAction change the document, then clears the
 * list and the selection and ends the mode. The density and transformation dialogs load their
 * members into the controls when shown and write the fields back on OK, so the caller sets members
 * before exec and reads them after acceptance. The material dialog works directly on the mesh's
 * property list.
 */
#include "modeller/gui/GeometrySelectionDlgs.h"

#include "app/TOLVDoc.h"
#include "common/gui/PageFields.h"
#include "common/gui/TableCtrl.h"
#include "mesh/MeshData.h"
#include "modeller/gui/GeometryCreateDlgs.h"
#include "platform/Platform.h"
#include "view/gui/TOLVView.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace geometryModelGUI {

namespace {

enum class Entities { Points, Curves, Surfaces, None };

// Decides which set Select All reads. A mode not listed here gives None, and Select All then
// leaves the list empty, so a new selection mode needs a case here as well as in CaptionOf.
Entities EntitiesOf(int mode) {
    switch (mode) {
    case kEditDeletePoints:
    case kEditRotatePoints:
    case kEditTranslatePoints:
        return Entities::Points;
    case kEditDeleteCurves:
    case kEditMeshDensity:
        return Entities::Curves;
    case kEditDeleteSurfaces:
    case kEditAssignMaterial:
    case kEditStructuredMesh:
    case kEditUnstructuredMesh:
        return Entities::Surfaces;
    default:
        return Entities::None;
    }
}

QString CaptionOf(int mode) {
    switch (mode) {
    case kEditDeletePoints: return "Entity selection - Point(s) to delete";
    case kEditRotatePoints: return "Entity selection - Point(s) to rotate";
    case kEditTranslatePoints: return "Entity selection - Point(s) to translate";
    case kEditDeleteCurves: return "Entity selection - Line(s) to delete";
    case kEditDeleteSurfaces: return "Entity selection - Surface(s) to delete";
    case kEditAssignMaterial: return "Entity selection - Surface(s) to assign material";
    case kEditMeshDensity: return "Entity selection - Line(s) to set mesh density";
    case kEditStructuredMesh: return "Entity selection - Parametric surface(s) to mesh";
    case kEditUnstructuredMesh: return "Entity selection - Unstructured surface(s) to mesh";
    default: return "Entity selection";
    }
}

// accept and reject are virtual, so the connection reaches the dialog's own override and its field
// checks run before the window closes.
QDialogButtonBox* OkCancel(QDialog* dialog, QDialogButtonBox::StandardButtons which) {
    auto* buttons = new QDialogButtonBox(which, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}


} // namespace

// ---- selection ------------------------------------------------------------------------------

CGeometryDeleteDlg::CGeometryDeleteDlg(CTOLVView* view, QWidget* parent)
    : CGeometryDlgBase(view, parent, "Entity selection") {
    auto* grid = new QGridLayout;
    m_editId = AddField(grid, 0, "ID", "id");
    m_editTo = AddField(grid, 1, "to", "to");
    m_editBy = AddField(grid, 2, "by", "by");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    m_list = AddIdList(layout, "Selected", {{"Select All", [this] { OnSelectAll(); }},
                                            {"Reset", [this] { OnReset(); }},
                                            {"Delete", [this] { OnDeleteEntry(); }},
                                            {"More", [this] { OnMore(); }}});
    AddOkCancel(layout);
}

// Read from the view at each call, not stored, so one dialog can serve all the selection modes.
int CGeometryDeleteDlg::Mode() const { return m_pView ? m_pView->m_editMode : kEditNone; }

// Only the list and the ids start afresh; the three number fields keep their values from the
// previous use.
void CGeometryDeleteDlg::Start() {
    setWindowTitle(CaptionOf(Mode()));
    m_ids.clear();
    m_list->clear();
    UpdateData(false);
}

void CGeometryDeleteDlg::Append(int id) { AppendId(m_list, m_ids, id); }

// m_nId takes the picked id so that the final UpdateData shows it in the ID field. Picking the
// same entity twice lists it twice.
void CGeometryDeleteDlg::AddPickedEntity(int id) {
    m_nId = id;
    Append(id);
    m_list->setFocus();
    UpdateData(false);
}

// A refused field or an id below 1 adds nothing. Whether an entity has that id is not checked
// here; for some modes CheckIds does it on OK.
void CGeometryDeleteDlg::OnMore() {
    if (UpdateData(true) && m_nId >= 1)
        Append(m_nId);
}

void CGeometryDeleteDlg::OnDeleteEntry() {
    if (RemoveCurrentId(m_list, m_ids))
        UpdateData(false);
}

void CGeometryDeleteDlg::OnReset() {
    m_list->clear();
    m_ids.clear();
}

// Empties the list first, so ids already picked are not listed a second time.
void CGeometryDeleteDlg::OnSelectAll() {
    OnReset();
    CTOLVDoc* doc = Doc();
    if (!doc)
        return;
    switch (EntitiesOf(Mode())) {
    case Entities::Points:
        for (const auto& p : doc->m_points.m_array) Append(p.m_nId);
        break;
    case Entities::Curves:
        for (const auto& l : doc->m_lines.m_array) Append(l.m_nId);
        break;
    case Entities::Surfaces:
        for (const auto& s : doc->m_surfaces.m_array) Append(s.m_nId);
        break;
    case Entities::None:
        break;
    }
    m_editId->setFocus();
    UpdateData(false);
}

// Stops at the first refused field; the fields after it are not read.
bool CGeometryDeleteDlg::DoDataExchange(bool save) {
    return pagefields::Integer(save, m_editBy, m_nBy) && pagefields::Integer(save, m_editId, m_nId) &&
           pagefields::Integer(save, m_editTo, m_nTo);
}

// Returns false when no id is left to act on. With ids 3, 99, 5 and no point 99, the message names
// 99, m_ids becomes 3, 5 and the result is true. Modes outside the three tested here pass with
// their ids unchecked.
bool CGeometryDeleteDlg::CheckIds(int mode) {
    // Copies and the mesh density read each listed entity: an id that none has is dropped
    // before anything changes, so that the action runs whole on the others.
    if (mode != kEditRotatePoints && mode != kEditTranslatePoints && mode != kEditMeshDensity)
        return true;
    const CTOLVDoc& doc = *Doc();
    std::vector<int> missing;
    // Collects the missing ids while erasing, so the message names them in list order. Only m_ids
    // is trimmed; OnOK empties the visible list afterwards.
    std::erase_if(m_ids, [&](int id) {
        const bool none = mode == kEditMeshDensity ? doc.m_lines.FindIndex(id) < 0 : doc.m_points.FindIndex(id) < 0;
        if (none)
            missing.push_back(id);
        return none;
    });
    if (missing.empty())
        return true;
    std::string text = mode == kEditMeshDensity ? "No line has the id" : "No point has the id";
    // A space goes before the first id and a comma before each later one: "No point has the id 8,
    // 12".
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i ? ", " : " ") + std::to_string(missing[i]);
    platform::MessageBox(text + ";\nskipped.", platform::MB_ICONWARNING);
    return !m_ids.empty();
}

// Needs a document and at least one id, both ensured by OnOK. Answering No or leaving a dialog
// without OK skips the changes to the listed entities.
void CGeometryDeleteDlg::RunAction(int mode) {
    CTOLVDoc& doc = *Doc();
    const int n = static_cast<int>(m_ids.size());
    // The count is of list entries, so an id listed twice counts as two.
    auto ask = [n](const char* what) {
        return platform::MessageBox("Delete " + std::to_string(n) + " " + what + " ?",
                                    platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
    };
    switch (mode) {
    case kEditDeletePoints:
        if (ask("point(s)"))
            for (int id : m_ids) doc.m_points.Delete(id, doc.m_lines);
        break;
    case kEditDeleteCurves:
        if (ask("line(s)"))
            for (int id : m_ids) doc.m_lines.Delete(id, doc.m_surfaces);
        break;
    case kEditDeleteSurfaces:
        if (ask("surface(s)"))
            for (int id : m_ids) doc.m_surfaces.Delete(id);
        break;
    case kEditRotatePoints:
    case kEditTranslatePoints: {
        CGeometryRotationTranslationDefinitionDlg dlg(mode == kEditTranslatePoints, this);
        if (dlg.exec() != QDialog::Accepted)
            break;
        // The first three fields are the rotation centre or, when translating, the origin; only
        // the rotation uses this point.
        const geometryModel::CGeometryPoint centre(dlg.m_dX, dlg.m_dY, dlg.m_dZ, 1);
        for (int id : m_ids) {
            // A local copy is moved, so the original point stays where it is.
            geometryModel::CGeometryPoint p = doc.m_points.GetById(id);
            // The shift is end minus origin: an origin X of 1 and an end X of 4 move the copy by 3
            // in X.
            if (mode == kEditRotatePoints)
                p.RotateAbout(centre, dlg.m_dAngleOrEndX);
            else
                p.Translate(dlg.m_dAngleOrEndX - dlg.m_dX, dlg.m_dEndY - dlg.m_dY, dlg.m_dEndZ - dlg.m_dZ);
            p.m_bSelected = 0;
            // Asked for inside the loop, because each Add may use up the id given before. Without
            // a new id the copy would carry that of its original.
            p.m_nId = doc.m_points.GetNextId();
            doc.m_points.Add(p); // a copy on an existing point is left out
        }
        break;
    }
    case kEditAssignMaterial:
    case kEditStructuredMesh:
    case kEditUnstructuredMesh: {
        CGeometrySetPropertyDlg dlg(doc.m_pMesh.get(), this);
        if (dlg.exec() != QDialog::Accepted)
            break;
        // SetMaterial receives the selected row number of the property table, not the property's
        // id.
        if (mode == kEditAssignMaterial)
            for (int id : m_ids) doc.m_surfaces.SetMaterial(id, dlg.m_nSelected);
        else if (mode == kEditStructuredMesh)
            for (int id : m_ids) doc.m_surfaces.ReportParametricValidity(id, doc.m_lines);
        break;
    }
    case kEditMeshDensity: {
        CGeometryMeshDensityDlg dlg(this);
        // The dialog opens with the values of the first listed line, and OK gives its values to
        // every listed line. front() needs a non-empty list, and CheckIds has already dropped ids
        // that no line has.
        const geometryModel::CGeometryLine first = doc.m_lines.GetById(m_ids.front());
        dlg.m_nDivisions = first.m_nDivisions;
        dlg.m_nProgression = first.m_nProgression;
        dlg.m_nConcentration = first.m_nConcentration;
        dlg.m_dFactor = first.m_dRatio;
        if (dlg.exec() != QDialog::Accepted)
            break;
        for (int id : m_ids)
            doc.m_lines.SetMeshDensity(id, dlg.m_nDivisions, dlg.m_nProgression, dlg.m_nConcentration, dlg.m_dFactor);
        break;
    }
    default:
        break;
    }
}

void CGeometryDeleteDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    if (!doc)
        return;
    // Stores the typed fields only. The action works from m_ids, so an id typed but not added with
    // More is not acted on.
    UpdateData(true);
    // Read once, so the check and the action use the same mode even though message boxes and
    // dialogs run in between.
    const int mode = Mode();
    if (!m_ids.empty() && CheckIds(mode)) {
        // Nothing is rolled back here: changes made for ids before the exception stay in the
        // document.
        try {
            RunAction(mode);
        } catch (const std::invalid_argument&) {
            // A surface whose edges name no curve: the action ends there, the mode still ends.
            platform::MessageBox("Encountered an improper argument.", platform::MB_ICONERROR);
        }
    }
    // Reached after a completed, declined or failed action alike, so the next mode starts with no
    // ids and no selected entities.
    m_ids.clear();
    m_list->clear();
    doc->m_points.ClearSelection();
    doc->m_lines.ClearSelection();
    doc->m_surfaces.ClearSelection();
    UpdateData(false);
    Repaint();
    EndMode();
}

void CGeometryDeleteDlg::OnCancel() {
    m_ids.clear();
    // The selection is cleared in all three sets, whatever the mode, so no mark outlives it.
    if (CTOLVDoc* doc = Doc()) {
        doc->m_points.ClearSelection();
        doc->m_lines.ClearSelection();
        doc->m_surfaces.ClearSelection();
    }
    EndMode();
    Repaint();
}

// ---- mesh density ---------------------------------------------------------------------------

CGeometryMeshDensityDlg::CGeometryMeshDensityDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Set the mesh density");
    auto* density = new QGroupBox("Mesh density", this);
    auto* densityGrid = new QGridLayout(density);
    m_editDivisions = pagefields::AddEdit(densityGrid, 0, 0, "Divisions");
    m_editDivisions->setAccessibleName("Mesh density");

    auto* distribution = new QGroupBox("Distribution type", this);
    auto* distributionLayout = new QVBoxLayout(distribution);
    // The button ids are the values of m_nProgression, which lets accept store checkedId directly.
    m_progression = new QButtonGroup(this);
    for (auto [text, id] : {std::pair{"Arithmetic", 0}, {"Geometric", 1}}) {
        auto* b = new QRadioButton(text, distribution);
        m_progression->addButton(b, id);
        distributionLayout->addWidget(b);
    }
    // idClicked comes from user clicks, not from setChecked, so showEvent has to call
    // EnableGeometric itself.
    connect(m_progression, &QButtonGroup::idClicked, this, [this](int id) { EnableGeometric(id == 1); });

    m_geometricGroup = new QGroupBox("Geometric distribution", this);
    auto* geometricGrid = new QGridLayout(m_geometricGroup);
    m_editFactor = pagefields::AddEdit(geometricGrid, 0, 0, "Factor");
    auto* type = new QGroupBox("Geometric type", m_geometricGroup);
    auto* typeLayout = new QVBoxLayout(type);
    m_concentration = new QButtonGroup(this);
    const char* texts[4] = {"Concentrated at start", "Concentrated at end", "Concentrated at center",
                            "Concentrated at both ends"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(texts[i], type);
        m_concentration->addButton(b, i);
        typeLayout->addWidget(b);
        // The last two choices are hidden but keep their ids. A line that arrives with
        // concentration 2 or 3 therefore keeps it unless the user clicks one of the visible
        // buttons.
        if (i >= 2) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    }
    // Written at the click, before OK. RunAction reads it only after acceptance, so a cancelled
    // dialog still changes no line.
    connect(m_concentration, &QButtonGroup::idClicked, this, [this](int id) { m_nConcentration = id; });
    geometricGrid->addWidget(type, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(density);
    layout->addWidget(distribution);
    layout->addWidget(m_geometricGroup);
    layout->addWidget(OkCancel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

void CGeometryMeshDensityDlg::EnableGeometric(bool on) {
    m_editFactor->setEnabled(on);
    // Stops at 2 so that the hidden choices stay disabled.
    for (int i = 0; i < 2; ++i)
        m_concentration->button(i)->setEnabled(on);
}

void CGeometryMeshDensityDlg::showEvent(QShowEvent* event) {
    pagefields::Integer(false, m_editDivisions, m_nDivisions);
    pagefields::Number(false, m_editFactor, m_dFactor);
    // An exclusive group does not let its checked button be unchecked. Lifting the rule allows a
    // value of -1 to show no choice at all; it is restored afterwards for the user's clicks.
    m_progression->setExclusive(false);
    for (QAbstractButton* b : m_progression->buttons())
        b->setChecked(m_progression->id(b) == m_nProgression);
    m_progression->setExclusive(true);
    m_concentration->setExclusive(false);
    for (QAbstractButton* b : m_concentration->buttons())
        b->setChecked(m_concentration->id(b) == m_nConcentration);
    m_concentration->setExclusive(true);
    EnableGeometric(m_nProgression == 1);
    QDialog::showEvent(event);
}

void CGeometryMeshDensityDlg::accept() {
    const int progression = m_progression->checkedId();
    // Local copies take the input, so a refused field leaves the dialog open with these members
    // unchanged. When the progression is not geometric, the factor keeps the value it came with.
    int divisions = m_nDivisions;
    double factor = m_dFactor;
    if (!pagefields::Integer(true, m_editDivisions, divisions, 1, 90))
        return;
    // The factor counts only for a geometric progression; otherwise it is not checked.
    if (progression == 1 && !pagefields::Number(true, m_editFactor, factor, 1.0, 2.0))
        return;
    m_nDivisions = divisions;
    m_nProgression = progression;
    m_dFactor = factor;
    QDialog::accept();
}

// ---- rotation or translation ------------------------------------------------------------------

CGeometryRotationTranslationDefinitionDlg::CGeometryRotationTranslationDefinitionDlg(bool translate, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Geometry transformation (Rotation/Translation) definition");
    auto* first = new QGroupBox(translate ? "Origin point" : "Center rotation point", this);
    auto* firstGrid = new QGridLayout(first);
    auto* second = new QGroupBox(translate ? "End point" : "Radius", this);
    auto* secondGrid = new QGridLayout(second);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        m_edits[i] = pagefields::AddEdit(firstGrid, i, 0, axes[i]);
    // A rotation needs one value, the angle, which shares the slot of the end point's X. The other
    // two edits remain in place, unlabelled and disabled, so the indexes are the same in both
    // uses.
    const char* endLabels[3] = {translate ? "X" : "Angle", translate ? "Y" : "", translate ? "Z" : ""};
    for (int i = 0; i < 3; ++i) {
        m_edits[3 + i] = pagefields::AddEdit(secondGrid, i, 0, endLabels[i]);
        // Both groups label their fields X, Y and Z; the prefix tells them apart by accessible
        // name.
        if (translate)
            m_edits[3 + i]->setAccessibleName(QString("End ") + endLabels[i]);
    }
    m_edits[4]->setEnabled(translate);
    m_edits[5]->setEnabled(translate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(OkCancel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

void CGeometryRotationTranslationDefinitionDlg::showEvent(QShowEvent* event) {
    // The order must match m_edits and the same table in accept, otherwise values would land in
    // the wrong fields.
    double* values[6] = {&m_dX, &m_dY, &m_dZ, &m_dAngleOrEndX, &m_dEndY, &m_dEndZ};
    for (int i = 0; i < 6; ++i)
        pagefields::Number(false, m_edits[i], *values[i]);
    QDialog::showEvent(event);
}

void CGeometryRotationTranslationDefinitionDlg::accept() {
    double read[6];
    // All six are read before any is stored, so a refused field leaves every member as it was. The
    // disabled edits are read too; showEvent has filled them with numbers.
    for (int i = 0; i < 6; ++i)
        if (!pagefields::Number(true, m_edits[i], read[i]))
            return;
    double* values[6] = {&m_dX, &m_dY, &m_dZ, &m_dAngleOrEndX, &m_dEndY, &m_dEndZ};
    for (int i = 0; i < 6; ++i)
        *values[i] = read[i];
    QDialog::accept();
}

// ---- material property ------------------------------------------------------------------------

CGeometrySetPropertyDlg::CGeometrySetPropertyDlg(mesh::CMeshData* mesh, QWidget* parent)
    : QDialog(parent), m_pMesh(mesh) {
    setWindowTitle("Select material property");
    auto* group = new QGroupBox("Select material property", this);
    auto* groupLayout = new QVBoxLayout(group);
    m_list = new CTableCtrl(group);
    m_list->setAccessibleName("Select material property");
    m_list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list->SetColumns("Property,66,0;Dimension,70,0");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    groupLayout->addWidget(m_list);
    // Rows are added in the order of m_properties, so a row number is also the property's index.
    // Without a mesh the table stays empty.
    if (m_pMesh)
        for (std::size_t i = 0; i < m_pMesh->m_properties.size(); ++i)
            AddRow(static_cast<int>(i));
    if (m_list->rowCount() > 0)
        m_list->SelectRow(0);

    // The action role neither accepts nor rejects, so the dialog stays open while properties are
    // added. Turning auto-default off keeps Enter from creating one by accident.
    auto* buttons = new QDialogButtonBox(this);
    auto* newProperty = buttons->addButton("New prop. ...", QDialogButtonBox::ActionRole);
    newProperty->setAutoDefault(false);
    connect(newProperty, &QPushButton::clicked, this, &CGeometrySetPropertyDlg::OnNewProperty);
    buttons->addButton(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CGeometrySetPropertyDlg::AddRow(int index) {
    const mesh::CMeshPropertyData& p = m_pMesh->m_properties[static_cast<std::size_t>(index)];
    const int row = m_list->InsertItem(m_list->rowCount(), std::to_string(p.m_propId));
    // Only the low 24 bits are used as the colour, and the text takes their complement: 0x0000FF
    // behind gives 0xFFFF00 in front.
    m_list->SetItemBkColor(row, 0, p.m_colour & 0xFFFFFFu);
    m_list->SetItemTextColor(row, 0, 0xFFFFFFu - (p.m_colour & 0xFFFFFFu));
    m_list->SetItem(row, 1, std::to_string(p.m_dimension));
}

void CGeometrySetPropertyDlg::OnNewProperty() {
    if (!m_pMesh)
        return;
    // The largest id + 1: the list is not sorted, so the last id + 1 may be taken.
    int id = 0;
    // With ids 5 and 2 the new one is 6, where the last id + 1 would give 3; an empty list gives
    // 1. The property goes into the mesh at once and stays there however the dialog is closed.
    for (const mesh::CMeshPropertyData& p : m_pMesh->m_properties)
        id = std::max(id, p.m_propId);
    const int index = m_pMesh->FindOrAddProperty(id + 1, 2);
    AddRow(index);
    m_list->SelectRow(m_list->rowCount() - 1);
}

void CGeometrySetPropertyDlg::accept() {
    m_nSelected = m_list->GetSelectionMark();
    // A mark at or beyond the row count is turned into -1, so the caller does not get an index
    // past the table's end.
    if (m_nSelected >= m_list->rowCount())
        m_nSelected = -1;
    QDialog::accept();
}

} // namespace geometryModelGUI
