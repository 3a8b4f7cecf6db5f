/*
 * Builds two pages that edit one field source of the document: one for a source with a list of
 * parts, one for a source with a single surface. Opening a page copies the source's values into
 * page members, DoDataExchange moves them between members and controls, and OnApply writes them
 * into the source. On the parts page a list row is also the index into the source's part vector,
 * so both must change together. Adding or deleting a part changes that vector at once, while typed
 * values wait for Apply. Signals are blocked wherever code moves the current row, so that only the
 * user's own choice counts as a change.
 */
#include "sources/gui/MeshSourcePages.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/ControlNames.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "mesh/MeshData.h"
#include "sources/MeshFieldSources.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace fieldSource;
using namespace pagefields;

// ------------------------------------------------------------------ ELMCUR, SDEFCOIL, PHICOIL

CMeshPartsSourceDlg::CMeshPartsSourceDlg(CTOLVDoc& doc, int sourceIndex)
    : CSourcePage(doc, sourceIndex, "CMeshPartsSourceDlg") {}

// Each of the three source classes has its own vector member, so the type is tried in turn; a null
// source fails all three casts. The pointer leads into the source itself, and changes through it
// need no Apply. The other methods use the result without a null check, relying on OnInitDialog
// having refused a source of another type.
std::vector<CFieldSourceMeshFieldElement>* CMeshPartsSourceDlg::Parts() const {
    CFieldSource* source = Source();
    if (auto* e = dynamic_cast<CFieldSourceELMCUR*>(source))
        return &e->m_parts;
    if (auto* s = dynamic_cast<CFieldSourceSDEFCOIL*>(source))
        return &s->m_sdefParts;
    if (auto* p = dynamic_cast<CFieldSourcePHICOIL*>(source))
        return &p->m_parts;
    return nullptr;
}

// How many of the four surface ids the kind uses: 2 for ELMCUR, 4 for SDEFCOIL, 1 for PHICOIL. It
// reads m_kind, so OnInitDialog has to set that before the first call.
int CMeshPartsSourceDlg::SurfaceCount() const {
    return m_kind == SOURCE_ELMCUR ? 2 : m_kind == SOURCE_SDEFCOIL ? 4 : 1;
}

bool CMeshPartsSourceDlg::OnInitDialog() {
    CFieldSource* source = Source();
    // Refused before any control is built, because everything below reads the source and its
    // parts.
    if (!source || !Parts())
        return false;
    m_kind = source->m_type;
    const bool elmcur = m_kind == SOURCE_ELMCUR;
    auto* layout = new QVBoxLayout(this);
    auto* head = NewIdHead();
    m_checkDensity = new QCheckBox("Specify current density");
    m_checkInRotor = new QCheckBox("In moving part");
    head->addWidget(m_checkDensity, 1, 0, 1, 2);
    head->addWidget(m_checkInRotor, 2, 0, 1, 2);
    layout->addLayout(head);

    auto* lists = new QGridLayout;
    const sourcepages::MaterialLists parts = sourcepages::AddMaterialLists(
        this, lists,
        m_kind == SOURCE_ELMCUR    ? "Included in ELMCUR:"
        : m_kind == SOURCE_PHICOIL ? "Included in PHICOIL:"
                                   : "Included in SDEFCOIL:");
    m_materials = parts.materials;
    m_addPart = parts.add;
    m_deletePart = parts.remove;
    m_includedLabel = parts.includedLabel;
    m_included = parts.included;
    layout->addLayout(lists);

    auto* part = new QGridLayout;
    m_colour = new CColorEdit;
    m_colour->SetReadOnly(true);
    m_colour->setAccessibleName("Material colour");
    part->addWidget(m_colour, 0, 1);
    const char* surfaceCaptions[4] = {"Surface 1:", "Surface 2:", "Surface 3:", "Surface 4:"};
    if (elmcur) {
        surfaceCaptions[0] = "Input surface:";
        surfaceCaptions[1] = "Output surface:";
    } else if (m_kind == SOURCE_PHICOIL) {
        surfaceCaptions[0] = "Surface ID:";
    }
    // All four edits are created for every kind and the surplus ones hidden, so the loops over
    // m_surface need no null checks. They take grid rows 1 to 4; the current and conductivity
    // follow in rows 5 and 6.
    for (int i = 0; i < 4; ++i) {
        m_surface[i] = AddColorEdit(part, 1 + i, 0, surfaceCaptions[i], &m_surfaceLabel[i]);
        m_surface[i]->SetReadOnly(false);
        m_surface[i]->setVisible(i < SurfaceCount());
        m_surfaceLabel[i]->setVisible(i < SurfaceCount());
    }
    m_currentLabel = new QLabel;
    m_editCurrent = new QLineEdit;
    part->addWidget(m_currentLabel, 5, 0);
    part->addWidget(m_editCurrent, 5, 1);
    m_editSigma = AddEdit(part, 6, 0, "Conductivity [S/m]:");
    layout->addLayout(part);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    m_seriesNo = source->m_seriesNo;
    // SDEFCOIL matches neither branch and keeps both members at 0.
    if (auto* e = dynamic_cast<CFieldSourceELMCUR*>(source)) {
        m_density = e->m_currentDensity;
        m_inRotor = e->m_inRotor;
    } else if (auto* p = dynamic_cast<CFieldSourcePHICOIL*>(source)) {
        // PHICOIL's density flag is read although its check box is hidden, because OnApply writes
        // the member back to the source.
        m_density = p->m_currentDensity;
        m_inRotor = p->m_inRotor;
    }
    // ELMCUR's header line carries the moving-part flag as its fourth value when it is set;
    // SDEFCOIL's density is no choice.
    m_checkDensity->setVisible(elmcur);
    ShowCurrentCaption(m_density != 0);
    sourcepages::FillVolumeMaterialGrid(m_materials, m_doc);
    // Rows are added in vector order, which makes row n stand for part n from the start.
    for (const CFieldSourceMeshFieldElement& p : *Parts())
        m_included->addItem(QString::number(p.m_matId));

    connect(m_addPart, &QPushButton::clicked, this, [this] { OnAddPart(); });
    connect(m_deletePart, &QPushButton::clicked, this, [this] { OnDeletePart(); });
    connect(m_included, &QListWidget::currentRowChanged, this, [this] { OnSelectPart(); });
    connect(m_checkDensity, &QCheckBox::toggled, this, [this](bool on) { ShowCurrentCaption(on); });
    for (QWidget* w : {static_cast<QWidget*>(m_editId), static_cast<QWidget*>(m_checkDensity),
                       static_cast<QWidget*>(m_checkInRotor), static_cast<QWidget*>(m_editCurrent),
                       static_cast<QWidget*>(m_editSigma)})
        WatchChanges(w);
    for (CColorEdit* e : m_surface)
        WatchChanges(e);
    // No list row is current yet, so a data exchange at this point covers the check boxes and the
    // id but no part fields.
    const bool ok = COverlapPage::OnInitDialog();
    if (Parts()->empty()) {
        ShowNoPart();
    } else {
        // Without the block, selecting the first row would run OnSelectPart and mark the page as
        // modified merely by opening it. ShowPart is therefore called by hand.
        const QSignalBlocker block(m_included);
        m_included->setCurrentRow(0);
        ShowPart(0);
    }
    UpdateButtons();
    return ok;
}

// The current field says what it holds as soon as the density box changes, its name with it.
void CMeshPartsSourceDlg::ShowCurrentCaption(bool density) {
    // Only ELMCUR's caption follows the flag; for the other kinds it stays at amperes whatever the
    // flag holds.
    m_currentLabel->setText(m_kind != SOURCE_ELMCUR ? "Current [A]:" : density ? "Current dens.[A/m2]:" : "Current[A]:");
    controlnames::Caption(m_currentLabel, m_editCurrent);
}

// Run after each change of the part vector: adding needs at least one volume material in the
// document, deleting needs at least one part.
void CMeshPartsSourceDlg::UpdateButtons() {
    m_addPart->setEnabled(m_doc.m_materials.GetVolumeMaterialCount() > 0);
    m_deletePart->setEnabled(!Parts()->empty());
}

void CMeshPartsSourceDlg::ColourSurface(int i, int id) {
    // Looked up without adding: an id the mesh lacks shows black.
    const int property = m_doc.m_pMesh->FindPropertyIndex(id);
    const unsigned colour = property >= 0 ? m_doc.m_pMesh->PropertyColour(property) : 0;
    m_surface[i]->SetBkColor(colour);
    // The text gets the complement of the background, byte by byte: 0x2040FF gives 0xDFBF00, and
    // the black of an unknown id gives white.
    m_surface[i]->SetTextColor(0xFFFFFF - colour);
}

// The row is checked against the vector as well as the list; -1 stands for no part. OnAddPart
// depends on this by extending the vector before it selects the new row.
int CMeshPartsSourceDlg::SelectedPart() const {
    const int row = m_included->currentRow();
    return row >= 0 && row < static_cast<int>(Parts()->size()) ? row : -1;
}

// The index must be valid, and its row must already be current in the list: DoDataExchange leaves
// the part fields alone while no part is selected. The part is copied into the members first, and
// UpdateData then sends the members to the controls.
void CMeshPartsSourceDlg::ShowPart(int index) {
    const CFieldSourceMeshFieldElement& p = (*Parts())[static_cast<std::size_t>(index)];
    for (int i = 0; i < 4; ++i)
        m_surfaces[i] = p.m_surfaceIds[static_cast<std::size_t>(i)];
    m_current = p.m_current;
    m_sigma = p.m_sigma;
    sourcepages::ShowIdColour(m_colour, *m_doc.m_pMesh, p.m_matId, 3);
    m_colour->show();
    // ELMCUR's surface numbers run from 1 to 6 and are not looked up in the mesh, so they get no
    // property colour.
    if (m_kind != SOURCE_ELMCUR)
        for (int i = 0; i < SurfaceCount(); ++i)
            ColourSurface(i, m_surfaces[i]);
    for (QWidget* w : {static_cast<QWidget*>(m_editCurrent), static_cast<QWidget*>(m_editSigma)})
        w->setEnabled(true);
    for (CColorEdit* e : m_surface)
        e->setEnabled(true);
    UpdateData(false);
}

// Empties and disables the part fields when the list has no part. The signal blocks keep this
// clearing from counting as an edit. The members keep their last values, which are not stored
// while no part is selected.
void CMeshPartsSourceDlg::ShowNoPart() {
    m_colour->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_editCurrent), static_cast<QWidget*>(m_editSigma)})
        w->setEnabled(false);
    for (CColorEdit* e : m_surface) {
        e->setEnabled(false);
        const QSignalBlocker block(e);
        e->clear();
    }
    const QSignalBlocker b1(m_editCurrent), b2(m_editSigma);
    m_editCurrent->clear();
    m_editSigma->clear();
}

// The check boxes and the id belong to the source and are exchanged first; the remaining fields
// belong to the selected part. The first field that fails ends the exchange with false, leaving
// the later ones untouched.
bool CMeshPartsSourceDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, m_checkDensity, m_density);
    ExchangeCheck(save, m_checkInRotor, m_inRotor);
    if (!Integer(save, m_editId, m_seriesNo, 1, 100000))
        return false;
    // With no part the surface, current and conductivity fields are empty and would not read as
    // numbers, so the exchange succeeds here without them.
    if (SelectedPart() < 0)
        return true;
    const bool elmcur = m_kind == SOURCE_ELMCUR;
    // ELMCUR takes 1 to 6. The other kinds take a mesh surface id of any size down to one above
    // the smallest int; whether the mesh has it is checked in OnApply.
    for (int i = 0; i < SurfaceCount(); ++i)
        if (!Integer(save, m_surface[i], m_surfaces[i], elmcur ? 1 : -2147483647, elmcur ? 6 : 2147483647))
            return false;
    return Number(save, m_editCurrent, m_current) && Number(save, m_editSigma, m_sigma, 0, 1e24);
}

// Shows the part the user chose. Its values come from the vector, so anything typed for the
// previous row without Apply is replaced.
void CMeshPartsSourceDlg::OnSelectPart() {
    const int row = SelectedPart();
    if (row < 0)
        return;
    ShowPart(row);
    SetModified(true);
}

void CMeshPartsSourceDlg::OnAddPart() {
    int matId = 0;
    if (!sourcepages::SelectedGridId(m_materials, matId))
        return; // a part needs a material
    CFieldSourceMeshFieldElement part;
    part.m_matId = matId;
    // Starting surface ids for SDEFCOIL and PHICOIL, which shows only the first. ELMCUR uses two
    // entries, so its last two are set to 0 instead.
    part.m_surfaceIds = {1, 2, 3, 4};
    if (m_kind == SOURCE_ELMCUR)
        part.m_surfaceIds = {1, 2, 0, 0};
    // The part enters the source before the list row is selected. With two parts present the new
    // row is 2, which SelectedPart accepts only once the vector holds three.
    Parts()->push_back(part);
    {
        const QSignalBlocker block(m_included);
        m_included->addItem(QString::number(matId));
        m_included->setCurrentRow(m_included->count() - 1);
    }
    ShowPart(static_cast<int>(Parts()->size()) - 1);
    SetModified(true);
    UpdateButtons();
    RefreshListRow();
}

void CMeshPartsSourceDlg::OnDeletePart() {
    const int row = SelectedPart();
    if (row < 0)
        return;
    Parts()->erase(Parts()->begin() + row);
    {
        // Removing the current row makes the list pick another one. The block stops that from
        // running OnSelectPart halfway through the deletion; the first remaining part is shown
        // below instead.
        const QSignalBlocker block(m_included);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_included->takeItem(row);
        m_included->setCurrentRow(Parts()->empty() ? -1 : 0);
    }
    if (Parts()->empty())
        ShowNoPart();
    else
        ShowPart(0);
    UpdateButtons();
    RefreshListRow();
}

// Writes the values of the source first, then those of the selected part. With no part selected
// only the former are stored. A surface the mesh lacks ends it with false after the id, flags,
// current and conductivity have been written.
bool CMeshPartsSourceDlg::OnApply() {
    CFieldSource* source = SourceToApply();
    if (!source)
        return false;
    source->m_seriesNo = m_seriesNo;
    if (auto* e = dynamic_cast<CFieldSourceELMCUR*>(source)) {
        e->m_currentDensity = m_density;
        e->m_inRotor = m_inRotor;
    } else if (auto* p = dynamic_cast<CFieldSourcePHICOIL*>(source)) {
        p->m_currentDensity = m_density;
        p->m_inRotor = m_inRotor;
    }
    const int row = SelectedPart();
    if (row >= 0) {
        CFieldSourceMeshFieldElement& part = (*Parts())[static_cast<std::size_t>(row)];
        part.m_current = m_current;
        part.m_sigma = m_sigma;
        // ELMCUR's entries 2 and 3 are left as they are, since the page neither shows nor reads
        // them.
        if (m_kind == SOURCE_ELMCUR) {
            part.m_surfaceIds[0] = m_surfaces[0];
            part.m_surfaceIds[1] = m_surfaces[1];
        } else {
            // Every id is checked before any is stored. If the third surface of an SDEFCOIL part
            // is missing, all four stored ids stay as they were.
            for (int i = 0; i < SurfaceCount(); ++i) {
                if (sourcepages::SurfaceMissing(m_doc, m_surfaces[i], m_surface[i])) {
                    m_surface[i]->SetBkColor(0);
                    m_surface[i]->SetTextColor(0xFFFFFF);
                    // The surfaces are not stored: Apply stays on for the correction.
                    RefreshListRow();
                    return false;
                }
                ColourSurface(i, m_surfaces[i]);
            }
            for (int i = 0; i < SurfaceCount(); ++i)
                part.m_surfaceIds[static_cast<std::size_t>(i)] = m_surfaces[i];
        }
    }
    RefreshListRow();
    return true;
}

// ------------------------------------------------------------------ SUFCUR, EPOTSUF

CSurfaceSourceDlg::CSurfaceSourceDlg(CTOLVDoc& doc, int sourceIndex)
    : CSourcePage(doc, sourceIndex, "CSurfaceSourceDlg") {}

bool CSurfaceSourceDlg::IsSufcur() const { return dynamic_cast<CFieldSourceSUFCUR*>(Source()) != nullptr; }

// Exactly one of the two casts succeeds for a source that is accepted. Controls of the other kind
// are never created and stay null, which DoDataExchange uses to tell which fields to exchange.
bool CSurfaceSourceDlg::OnInitDialog() {
    CFieldSource* source = Source();
    auto* sufcur = dynamic_cast<CFieldSourceSUFCUR*>(source);
    auto* epotsuf = dynamic_cast<CFieldSourceEPOTSUF*>(source);
    if (!sufcur && !epotsuf)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* head = NewIdHead();
    if (sufcur) {
        m_editCurrent = AddEdit(head, 1, 0, "Current [A]:");
        m_checkInRotor = new QCheckBox("In moving part:   ");
        head->addWidget(m_checkInRotor, 2, 0, 1, 2);
    } else {
        auto* label = new QLabel("Type:");
        m_type = new QListWidget(this);
        m_type->addItems({"Current [A]", "Potential [V]"});
        m_type->setMaximumHeight(50);
        head->addWidget(label, 1, 0);
        head->addWidget(m_type, 1, 1);
        controlnames::Caption(label, m_type);
    }
    m_comboTime = AddCombo(head, 3, 0, "Time evolution:");
    layout->addLayout(head);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Surface material properties:"), 0, 0);
    m_properties = sourcepages::IdGrid(this, "Surface material properties");
    lists->addWidget(m_properties, 1, 0, 2, 1);
    m_setSurface = new QPushButton("Set surface -->");
    lists->addWidget(m_setSurface, 1, 1);
    m_editSurface = AddColorEdit(lists, 2, 1, "Surface ID:");
    m_editSurface->SetReadOnly(false);
    layout->addLayout(lists);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    m_seriesNo = source->m_seriesNo;
    if (sufcur) {
        m_current = sufcur->m_current;
        m_inRotor = sufcur->m_inRotor;
        m_surfaceId = sufcur->m_surfaceMatId;
    } else {
        m_type0 = epotsuf->m_potOrCharge;
        m_surfaceId = epotsuf->m_surfaceMatId;
        // Only the value 1 selects the potential; any other value shows as current.
        m_type->setCurrentRow(m_type0 == 1 ? 1 : 0);
    }
    const int timeId = sufcur ? sufcur->m_timeId : epotsuf->m_timeId;
    sourcepages::FillTimeCombo(m_comboTime, m_doc.m_timeEvolutions, true, timeId);
    sourcepages::FillPropertyGrid(m_properties, *m_doc.m_pMesh);
    sourcepages::ShowIdColour(m_editSurface, *m_doc.m_pMesh, m_surfaceId, 2);
    m_setSurface->setEnabled(m_properties->rowCount() > 0);
    connect(m_setSurface, &QPushButton::clicked, this, [this] { OnSetSurface(); });
    connect(m_properties, &QTableWidget::itemSelectionChanged, this, [this] { SetModified(true); });
    // Comes after the type list, combo box and grid are filled, so that filling them does not
    // count as a user's change.
    WatchChanges(this);
    return COverlapPage::OnInitDialog();
}

// Takes the id of the selected grid row as the new surface. The source keeps its old surface until
// Apply; without a selected row nothing happens.
void CSurfaceSourceDlg::OnSetSurface() {
    int id = 0;
    if (!sourcepages::SelectedGridId(m_properties, id))
        return;
    m_surfaceId = id;
    sourcepages::ShowIdColour(m_editSurface, *m_doc.m_pMesh, id, 2);
    // DoDataExchange reads the surface back from this text, so setting m_surfaceId alone would not
    // last.
    m_editSurface->setText(QString::number(id));
    SetModified(true);
}

bool CSurfaceSourceDlg::DoDataExchange(bool save) {
    if (m_checkInRotor)
        ExchangeCheck(save, m_checkInRotor, m_inRotor);
    if (m_editCurrent && !Number(save, m_editCurrent, m_current))
        return false;
    // A source without a surface can hold -1, which has to be accepted for display; saving demands
    // an id from 1 to 1000000.
    return Integer(save, m_editId, m_seriesNo, 1, 100000) &&
           Integer(save, m_editSurface, m_surfaceId, save ? 1 : -1, 1000000);
}

bool CSurfaceSourceDlg::OnApply() {
    CFieldSource* source = SourceToApply();
    // Both checks come before the first write, so a refused Apply leaves the source unchanged.
    if (!source || sourcepages::SurfaceMissing(m_doc, m_surfaceId, m_editSurface))
        return false;
    const int timeId = sourcepages::SelectedTimeId(m_comboTime, m_doc.m_timeEvolutions, true);
    source->m_seriesNo = m_seriesNo;
    if (auto* s = dynamic_cast<CFieldSourceSUFCUR*>(source)) {
        s->m_inRotor = m_inRotor;
        s->m_current = m_current;
        s->m_surfaceMatId = m_surfaceId;
        // A negative id means that no time evolution was obtained from the combo box; the stored
        // one is then kept.
        if (timeId >= 0)
            s->m_timeId = timeId;
    } else if (auto* e = dynamic_cast<CFieldSourceEPOTSUF*>(source)) {
        e->m_surfaceMatId = m_surfaceId;
        e->m_potOrCharge = m_type->currentRow() == 1 ? 1 : 0;
        if (timeId >= 0)
            e->m_timeId = timeId;
    }
    // The id may have been typed rather than taken from the grid, so its colour is looked up
    // again.
    sourcepages::ShowIdColour(m_editSurface, *m_doc.m_pMesh, m_surfaceId, 2);
    RefreshListRow();
    return true;
}
