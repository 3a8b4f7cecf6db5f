/*
 * Builds the two pages that edit the document's output request. Each page creates its controls,
 * fills them from the request and only then hooks up the change signals; its OnApply later writes
 * the controls back. The first page also stores a flag in each listed material, and packs a result
 * file and its variants into the value and sign of one request field. The second page opens
 * dialogs that edit the same request at once, without waiting for Apply, and rolls their edits
 * back on Cancel.
 */
#include "results/gui/PostOutputPages.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "mesh/MeshData.h"
#include "results/PostOutput.h"
#include "results/gui/PostOutputDialogs.h"
#include "results/gui/ResultControls.h"
#include "sources/MaterialSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace postProcessorGUI {

namespace {

// Gives 1 or 0, ready to store in the request's integer flags. A row past the end counts as
// unchecked; a negative row is not tested for, and the enums below start at 0.
int Checked(const QListWidget* list, int row) {
    return row < list->count() && list->item(row)->checkState() == Qt::Checked ? 1 : 0;
}

// Items of the lists, in their order.
enum { F_MESH, F_CURRENT, F_DISP, F_MAGNETIC, F_FORCE_JB, F_FORCE, F_ELEMENT, F_HEAT, F_MAGNETIZATION, F_IRON_LOSS, F_COIL_FORCE };
// These values are row numbers, so they must follow the order of the AddCheckEntry calls in
// OnInitDialog. D_ELEMENT is 5, for example, and the "element:" entry is the sixth one added to
// m_details. An entry inserted in one place only would make OnApply read the wrong rows from there
// on.
enum { D_MAGNETIC, D_FORCE_JB_TOTAL, D_FORCE_TOTAL, D_FORCE_JB_NODAL, D_FORCE_SHELL, D_ELEMENT, D_MAGNETIZATION, D_IRON_LOSS };
enum { M_ELEMENT, M_NODE, M_AVERAGE, M_WIDE, M_SURFACES };

} // namespace

// ---------------------------------------------------------------- "Post files"

CPostDataCreateSelectionDlg::CPostDataCreateSelectionDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc,
                                                         QWidget* parent)
    : COverlapPage(parent), m_pRequest(request), m_pDoc(doc) {
    // The control pointers, and so the page's accessors, stay null until OnInitDialog has created
    // the controls.
    setObjectName("CPostDataCreateSelectionDlg");
}

// The order matters: controls first, then their values from the request and the document, then the
// change signals, so that filling the page does not count as an edit by the user.
bool CPostDataCreateSelectionDlg::OnInitDialog() {
    // One column, captions above their controls: the page fits the narrow panel.
    auto* outer = new QVBoxLayout(this);
    m_format = Named(new QComboBox(this), "1229");
    for (const char* text : postProcessor::PostFormatListTexts)
        m_format->addItem(text);
    outer->addWidget(NewCaption("Post data file format:", m_format, this));
    outer->addWidget(m_format);

    m_grid = Named(new CTableCtrl(this), "1260");
    m_grid->SetColumns("ID,75,0");
    m_grid->m_editable = 0;
    m_grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    controlnames::Name(m_grid, "Materials:");
    outer->addWidget(NewCaption("Materials:", m_grid, this));
    outer->addWidget(m_grid, 1);
    auto* allNone = new QHBoxLayout;
    auto* all = Named(new QPushButton("All", this), "1097");
    auto* none = Named(new QPushButton("None", this), "1098");
    allNone->addWidget(all);
    allNone->addWidget(none);
    outer->addLayout(allNone);

    m_files = Named(new QListWidget(this), "1094");
    m_details = Named(new QListWidget(this), "1100");
    m_misc = Named(new QListWidget(this), "1095");
    outer->addWidget(NewCaption("Files:", m_files, this));
    outer->addWidget(m_files, 2);
    outer->addWidget(NewCaption("Outputted files details:", m_details, this));
    outer->addWidget(m_details, 2);
    outer->addWidget(NewCaption("Miscellaneous:", m_misc, this));
    outer->addWidget(m_misc, 1);
    m_apply = Named(new QPushButton("Apply", this), "1243");
    outer->addWidget(m_apply);

    const postProcessor::CPostOutput& q = *m_pRequest;
    // A stored format outside the list is shown as the first entry, and the next Apply then stores
    // 0 in its place.
    m_format->setCurrentIndex(q.m_postFileFormat >= 0 && q.m_postFileFormat < m_format->count() ? q.m_postFileFormat : 0);
    if (m_pDoc) {
        const int dimension = m_pDoc->m_geometry.m_geometryKind == 0 ? 3 : 2;
        for (const auto& m : m_pDoc->m_materials.m_materials) {
            // White stays when the document has no mesh or the property index is out of range.
            COLORREF colour = 0xFFFFFF;
            if (m_pDoc->m_pMesh) {
                const int p = m_pDoc->m_pMesh->FindOrAddProperty(m->m_id, dimension);
                if (p >= 0 && p < static_cast<int>(m_pDoc->m_pMesh->m_properties.size()))
                    colour = m_pDoc->m_pMesh->m_properties[static_cast<std::size_t>(p)].m_colour;
            }
            // The material's id goes with the row as its item data; OnApply uses it to find the
            // material again.
            const int row = m_grid->InsertItemText(m_grid->GetItemCount(), std::to_string(m->m_id),
                                                static_cast<std::uint64_t>(m->m_id), colour);
            m_grid->SetCheck(row, m->m_outputInPostFile != 0);
        }
    }
    // Only the caption of the second file entry depends on this; both captions stand for
    // m_currentFile.
    const bool electrostatic = m_pDoc && m_pDoc->m_simulation.m_analysisType == 4;
    AddCheckEntry(m_files, "post_geom", q.m_meshFile != 0);
    AddCheckEntry(m_files, electrostatic ? "electric" : "current", q.m_currentFile != 0);
    AddCheckEntry(m_files, "disp", q.m_displacementFile != 0);
    // Only a positive value ticks this entry. OnApply writes 0 for no file, 1 with the total flux
    // detail ticked and 2 without it.
    AddCheckEntry(m_files, "magnetic", q.m_magneticFile > 0);
    AddCheckEntry(m_files, "force_J_B", q.m_forceJBFile != 0);
    AddCheckEntry(m_files, "force", q.m_forceNodalFile != 0);
    AddCheckEntry(m_files, "element", q.m_elementFile != 0);
    AddCheckEntry(m_files, "heat", q.m_heatFile != 0);
    AddCheckEntry(m_files, "magnetization", q.m_magnetizationFile != 0);
    AddCheckEntry(m_files, "iron_loss", q.m_ironLossFile != 0);
    AddCheckEntry(m_files, "COIL_force", q.m_coilForceFile != 0);
    // The details are decoded from the same fields as the files. A m_forceJBFile of -2 ticks the
    // force_J_B file, leaves its "Total" entry clear because the size is 2, and ticks "As nodal
    // force" because the sign is negative. A field of 0 leaves its details clear, so ticking only
    // the magnetic file afterwards stores 2, not 1.
    AddCheckEntry(m_details, "magnetic:  Total flux/Induced only", q.m_magneticFile == 1);
    AddCheckEntry(m_details, "forceJ_B:  Total [N]/Density [N/m3]", q.m_forceJBFile == 1 || q.m_forceJBFile == -1);
    AddCheckEntry(m_details, "force:     Total [N]/Density [N/m3]", q.m_forceNodalFile == 1 || q.m_forceNodalFile == -1);
    AddCheckEntry(m_details, "forceJ_B:  Regular/As nodal force", q.m_forceJBFile < 0);
    AddCheckEntry(m_details, "force:     Regular/For shell elem.", q.m_forceNodalFile < 0);
    // Here the ticked detail stands for 2, whereas for the magnetic and force totals it stands for
    // 1. OnApply has to keep the same difference.
    AddCheckEntry(m_details, "element:   Default/Add Prop.No", q.m_elementFile == 2);
    AddCheckEntry(m_details, "magnetization: Default:M[T]/H[A/m]", q.m_magnetizationFile == -1);
    AddCheckEntry(m_details, "iron_loss: [W/kg]/[W/m3]", q.m_ironLossFile == 2);
    AddCheckEntry(m_misc, "Element", q.m_elemOut != 0);
    AddCheckEntry(m_misc, "Node", q.m_nodeOut != 0);
    AddCheckEntry(m_misc, "Joule losses averaged", q.m_average != 0);
    AddCheckEntry(m_misc, "VINTA Wide", q.m_wide != 0);
    AddCheckEntry(m_misc, "Print all surfaces", q.m_surfaceOption != 0);
    for (QListWidget* list : {m_files, m_details, m_misc})
        list->setCurrentRow(0);

    SetApplyButton(m_apply);
    for (QWidget* w : std::initializer_list<QWidget*>{m_format, m_files, m_details, m_misc})
        WatchChanges(w);
    // Connected only now because setCheckState and setCurrentRow emit these signals too, and
    // filling the lists would otherwise mark the page as modified. Merely moving to another row
    // also marks it.
    for (QListWidget* list : {m_files, m_details, m_misc}) {
        connect(list, &QListWidget::itemChanged, this, [this] { SetModified(); });
        connect(list, &QListWidget::currentRowChanged, this, [this] { SetModified(); });
    }
    connect(m_grid, &CTableCtrl::checkToggled, this, [this] { SetModified(); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { SetModified(); });
    connect(all, &QPushButton::clicked, this, [this] { OnAllNone(true); });
    connect(none, &QPushButton::clicked, this, [this] { OnAllNone(false); });
    return COverlapPage::OnInitDialog();
}

// Sets the materials and the check marks together. OnApply copies the marks back to the materials,
// so changing the materials alone would be undone by the next Apply.
void CPostDataCreateSelectionDlg::OnAllNone(bool all) {
    if (m_pDoc)
        for (auto& m : m_pDoc->m_materials.m_materials)
            m->m_outputInPostFile = all ? 1 : 0;
    for (int r = 0; r < m_grid->GetItemCount(); ++r)
        m_grid->SetCheck(r, all);
    // An empty grid has no row 0 to select.
    if (m_grid->GetItemCount()) {
        m_grid->SelectRow(0);
        m_grid->EnsureVisible(0);
    }
    SetModified();
}

// Nothing is written to the materials or the request if UpdateData refuses the input. After that
// each check mark is turned back into the field it was read from in OnInitDialog.
bool CPostDataCreateSelectionDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    postProcessor::CPostOutput& q = *m_pRequest;
    if (m_pDoc) {
        // Rows carry their material's id, so a list that changed meanwhile is not misread.
        auto& materials = m_pDoc->m_materials.m_materials;
        for (int r = 0; r < m_grid->GetItemCount(); ++r) {
            const int id = static_cast<int>(m_grid->GetItemData(r));
            CMaterialProperty* m = nullptr;
            if (r < static_cast<int>(materials.size()) && materials[static_cast<std::size_t>(r)]->m_id == id)
                m = materials[static_cast<std::size_t>(r)].get();
            // Used when the row and the material list no longer line up. If the grid shows ids 1,
            // 2, 3 and material 1 has since gone, row 1 carries id 2 but position 1 holds id 3, so
            // the search finds id 2 at position 0. Row 0 finds no material and is skipped.
            for (std::size_t i = 0; !m && i < materials.size(); ++i)
                if (materials[i]->m_id == id)
                    m = materials[i].get();
            if (m)
                m->m_outputInPostFile = m_grid->GetCheck(r) ? 1 : 0;
        }
    }
    // An index of -1 means that nothing is selected; the stored format is then kept.
    q.m_postFileFormat = m_format->currentIndex() >= 0 ? m_format->currentIndex() : q.m_postFileFormat;
    auto file = [this](int f) { return Checked(m_files, f); };
    auto detail = [this](int d) { return Checked(m_details, d); };
    q.m_meshFile = file(F_MESH);
    q.m_currentFile = file(F_CURRENT);
    q.m_displacementFile = file(F_DISP);
    // 0 means no file, whatever the detail says; otherwise the detail picks 1 or 2.
    q.m_magneticFile = !file(F_MAGNETIC) ? 0 : detail(D_MAGNETIC) ? 1 : 2;
    q.m_forceJBFile = !file(F_FORCE_JB) ? 0 : detail(D_FORCE_JB_TOTAL) ? 1 : 2;
    // The sign carries the second detail and is stored only while the request has nodal force
    // switched on, which is done on the other page. With the file and both details ticked this
    // gives 1 and then -1; with nodal force off it stays 1, and the detail shows clear when the
    // page is next built. If the file is off, negating 0 changes nothing.
    if (q.m_nodalForce && detail(D_FORCE_JB_NODAL))
        q.m_forceJBFile = -q.m_forceJBFile;
    q.m_forceNodalFile = !file(F_FORCE) ? 0 : detail(D_FORCE_TOTAL) ? 1 : 2;
    if (q.m_nodalForce && detail(D_FORCE_SHELL))
        q.m_forceNodalFile = -q.m_forceNodalFile;
    // The ticked detail gives 2 here, the reverse of the lines above.
    q.m_elementFile = !file(F_ELEMENT) ? 0 : detail(D_ELEMENT) ? 2 : 1;
    q.m_heatFile = file(F_HEAT);
    // The variant is marked by sign instead of size: -1 with the detail ticked, 1 without, 0 for
    // no file.
    q.m_magnetizationFile = !file(F_MAGNETIZATION) ? 0 : detail(D_MAGNETIZATION) ? -1 : 1;
    q.m_ironLossFile = !file(F_IRON_LOSS) ? 0 : detail(D_IRON_LOSS) ? 2 : 1;
    q.m_coilForceFile = file(F_COIL_FORCE);
    q.m_elemOut = Checked(m_misc, M_ELEMENT);
    q.m_nodeOut = Checked(m_misc, M_NODE);
    q.m_average = Checked(m_misc, M_AVERAGE);
    q.m_wide = Checked(m_misc, M_WIDE);
    q.m_surfaceOption = Checked(m_misc, M_SURFACES);
    return true;
}

// ---------------------------------------------------------------- Result "output" file

CPostOutputOutputFileDlg::CPostOutputOutputFileDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc,
                                                   QWidget* parent)
    : COverlapPage(parent), m_pRequest(request), m_pDoc(doc) {
    setObjectName("CPostOutputOutputFileDlg");
}

// Null means that the check has no dialog, which the layout loop in OnInitDialog relies on. The
// other callers use the result without a test, so they may pass only the four checks listed here.
QPushButton* CPostOutputOutputFileDlg::DefineButton(Check c) const {
    switch (c) {
    case Integral: return m_define[0];
    case Flux: return m_define[1];
    case Currents: return m_define[2];
    case NodalForce: return m_define[3];
    default: return nullptr;
    }
}

bool CPostOutputOutputFileDlg::OnInitDialog() {
    struct Row {
        const char* text;
        const char* id;
    };
    // Indexed by Check, so the rows must keep the order of that enum; entry 5 is "Integral B"
    // because Integral is 5. The values array further down follows the same order.
    const Row rows[CheckCount] = {{"Mesh", "1244"},
                                  {"Vector potential A", "1245"},
                                  {"Scalar potential V", "1246"},
                                  {"Joule losses [W]", "1250"},
                                  {"Magnetic energy [J]", "1151"},
                                  {"Integral B", "1102"},
                                  {"Magnetic fluxes [Wb.]", "1251"},
                                  {"Total curents [A]", "1252"},
                                  {"Nodal force [N]", "1254"},
                                  {"Lorentz force", "1153"}};
    // One column: each define button under its check box, so the page fits the narrow panel.
    auto* outer = new QVBoxLayout(this);
    for (int c = 0; c < CheckCount; ++c)
        m_checks[c] = Named(new QCheckBox(rows[c].text, this), rows[c].id);
    // The order must match the indices in DefineButton and the click connections at the end of
    // this method, which address m_define by number.
    const struct {
        Check check;
        const char* text;
        const char* id;
    } defines[4] = {{Integral, "Define  integration", "1255"},
                    {Flux, "Define loops", "1256"},
                    {Currents, "Define surfaces", "1257"},
                    {NodalForce, "Define domains", "1258"}};
    // The buttons have to exist before the layout loop, because DefineButton reads m_define. With
    // the array still null, no button would get a place in the layout.
    for (int i = 0; i < 4; ++i)
        m_define[i] = Named(new QPushButton(defines[i].text, this), defines[i].id);
    for (int c = 0; c < CheckCount; ++c) {
        outer->addWidget(m_checks[c]);
        if (QPushButton* define = DefineButton(static_cast<Check>(c))) {
            auto* row = new QHBoxLayout;
            row->addSpacing(20);
            row->addWidget(define);
            outer->addLayout(row);
        }
    }
    m_ironLoss = Named(new QComboBox(this), "1212");
    m_ironLoss->addItems({"No", "Peak type", "Waveform type"});
    m_ironLossButton = Named(new QPushButton("...", this), "1213");
    m_ironLossButton->setAccessibleName("Iron loss constants");
    outer->addWidget(NewCaption("Iron loss:", m_ironLoss, this));
    auto* iron = new QHBoxLayout;
    iron->addWidget(m_ironLoss, 1);
    iron->addWidget(m_ironLossButton);
    outer->addLayout(iron);
    m_apply = Named(new QPushButton("Apply", this), "1243");
    outer->addWidget(m_apply);
    outer->addStretch(1);

    const postProcessor::CPostOutput& q = *m_pRequest;
    // Same order as Check, so that each box shows its own field. Any nonzero value ticks the box,
    // including the 2 that m_currentFlux can hold.
    const int values[CheckCount] = {q.m_outputMesh, q.m_outputA,    q.m_outputV,      q.m_jouleLoss, q.m_magneticEnergy,
                                    q.m_integral,   q.m_magneticFlux, q.m_currentFlux, q.m_nodalForce, q.m_lorentzForce};
    for (int c = 0; c < CheckCount; ++c)
        m_checks[c]->setChecked(values[c] != 0);
    // A kind outside 0 to 2 is shown as "No". The request itself keeps the old value until the
    // user picks another kind or applies the page.
    m_ironLoss->setCurrentIndex(q.m_ironLossKind >= 0 && q.m_ironLossKind < 3 ? q.m_ironLossKind : 0);
    // The constants can be edited only for index 1, "Peak type"; the combo's handler below repeats
    // this test on each change.
    m_ironLossButton->setEnabled(m_ironLoss->currentIndex() == 1);
    for (Check c : {Flux, Currents, NodalForce})
        DefineButton(c)->setEnabled(m_checks[c]->isChecked());

    SetApplyButton(m_apply);
    for (int c = 0; c < CheckCount; ++c)
        WatchChanges(m_checks[c]);
    WatchChanges(m_ironLoss);
    // The lambda is called long after the loop has ended, so it takes its own copy of c.
    for (Check c : {Integral, Flux, Currents, NodalForce})
        connect(m_checks[c], &QCheckBox::toggled, this, [this, c](bool on) { DefineButton(c)->setEnabled(on); });
    // Unlike the check boxes, the kind goes into the request as soon as it changes, without Apply.
    // The connection follows setCurrentIndex, so showing the stored value does not write to the
    // request.
    connect(m_ironLoss, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_pRequest->m_ironLossKind = kind >= 0 ? kind : 0;
        m_ironLossButton->setEnabled(kind == 1);
    });
    connect(m_define[0], &QPushButton::clicked, this, [this] { OnDefineIntegration(); });
    connect(m_define[1], &QPushButton::clicked, this, [this] { OnDefineLoops(); });
    connect(m_define[2], &QPushButton::clicked, this, [this] { OnDefineSurfaces(); });
    connect(m_define[3], &QPushButton::clicked, this, [this] { OnDefineDomains(); });
    connect(m_ironLossButton, &QPushButton::clicked, this, [this] { OnIronLoss(); });
    return COverlapPage::OnInitDialog();
}

// A refused UpdateData leaves the request as it was. The loops, surfaces and iron-loss constants
// are not touched here, since their dialogs have already stored them.
bool CPostOutputOutputFileDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    postProcessor::CPostOutput& q = *m_pRequest;
    auto on = [this](Check c) { return m_checks[c]->isChecked() ? 1 : 0; };
    q.m_integral = on(Integral);
    q.m_magneticFlux = on(Flux);
    // The post files page tests this flag in its own OnApply before it stores a negative force
    // variant, so the order in which the two pages are applied can change what is stored there.
    q.m_nodalForce = on(NodalForce);
    q.m_lorentzForce = on(Lorentz);
    q.m_outputA = on(VectorA);
    q.m_outputV = on(ScalarV);
    q.m_jouleLoss = on(Joule);
    q.m_magneticEnergy = on(Energy);
    q.m_outputMesh = on(Mesh);
    // The "current_flux file" choice of the surfaces dialog stays while the box is set.
    q.m_currentFlux = !on(Currents) ? 0 : q.m_currentFlux == 2 ? 2 : 1;
    q.m_ironLossKind = m_ironLoss->currentIndex() >= 0 ? m_ironLoss->currentIndex() : 0;
    return true;
}

// Saves everything the dialog may edit before running it. The flags of the materials and coils
// need copies of their own, because they live in the document and not in the request.
bool CPostOutputOutputFileDlg::RunRequestDialog(QDialog& dialog) {
    // A full copy, loops included. On Cancel it is assigned back into the same object, so pointers
    // to the request or to its loop list remain valid.
    const postProcessor::CPostOutput request = *m_pRequest;
    std::vector<std::pair<int, int>> materials; // nodal-force region, integration flag
    std::vector<int> coils;
    if (m_pDoc) {
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount(); ++i) {
            const auto* m = m_pDoc->m_materials.GetVolumeMaterial(i);
            materials.emplace_back(m->m_nodalForceRegion, m->m_bIntegMaterial);
        }
        for (int i = 0; i < m_pDoc->m_fieldSources.CountCoils(); ++i)
            coils.push_back(m_pDoc->m_fieldSources.GetCoil(i)->m_bIntegCoil);
    }
    // On OK the edits are already in place, so the copies are simply dropped.
    if (DialogChanged(dialog.exec()))
        return true;
    *m_pRequest = request;
    if (m_pDoc) {
        // Values go back by position, and the loop stops at the shorter of the saved and the
        // current list. With three saved and two materials left, the first two are restored and
        // nothing is read or written past the end.
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount() && i < static_cast<int>(materials.size()); ++i) {
            auto* m = m_pDoc->m_materials.GetVolumeMaterial(i);
            m->m_nodalForceRegion = materials[static_cast<std::size_t>(i)].first;
            m->m_bIntegMaterial = materials[static_cast<std::size_t>(i)].second;
        }
        for (int i = 0; i < m_pDoc->m_fieldSources.CountCoils() && i < static_cast<int>(coils.size()); ++i)
            m_pDoc->m_fieldSources.GetCoil(i)->m_bIntegCoil = coils[static_cast<std::size_t>(i)];
    }
    return false;
}

void CPostOutputOutputFileDlg::OnDefineIntegration() {
    CPostOutputIntegralDlg dlg(m_pRequest, m_pDoc, this);
    // The result is not needed, because the view is redrawn either way: after OK with the new
    // settings, after Cancel with the restored ones.
    RunRequestDialog(dlg);
    // The integration points drawn are those kept.
    if (m_pDoc && m_pDoc->Views())
        m_pDoc->Views()->Redraw3DView();
}

// The loops are edited in place, but the read option is only a copy in the dialog. It is taken
// over on OK, and on Cancel the request still has its old option.
void CPostOutputOutputFileDlg::OnDefineLoops() {
    CPostOutputLoopDlg dlg(&m_pRequest->m_loops, m_pRequest->m_loopReadOption, this);
    if (RunRequestDialog(dlg))
        m_pRequest->m_loopReadOption = dlg.m_readOption;
}

void CPostOutputOutputFileDlg::OnDefineSurfaces() {
    CPostOutputCurrentFluxDlg dlg(m_pRequest, m_pDoc, this);
    RunRequestDialog(dlg);
}

// The dialog also gets the document, whose nodal-force regions RunRequestDialog saves and restores
// along with the request.
void CPostOutputOutputFileDlg::OnDefineDomains() {
    CPostOutputNodalForceDlg dlg(m_pRequest, m_pDoc, this);
    RunRequestDialog(dlg);
}

// Needs no RunRequestDialog, because the dialog works on its own four values. They must be set
// before DoModal and are copied back only when the result counts as OK.
void CPostOutputOutputFileDlg::OnIronLoss() {
    CPostOutputIronLossDlg dlg(this);
    dlg.m_frequency = m_pRequest->m_ironLossFrequency;
    dlg.m_alpha = m_pRequest->m_ironLossAlpha;
    dlg.m_beta = m_pRequest->m_ironLossBeta;
    dlg.m_gamma = m_pRequest->m_ironLossGamma;
    if (DialogChanged(dlg.DoModal())) {
        m_pRequest->m_ironLossFrequency = dlg.m_frequency;
        m_pRequest->m_ironLossAlpha = dlg.m_alpha;
        m_pRequest->m_ironLossBeta = dlg.m_beta;
        m_pRequest->m_ironLossGamma = dlg.m_gamma;
    }
}

} // namespace postProcessorGUI
