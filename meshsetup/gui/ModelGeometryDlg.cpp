/*
 * Two settings pages that carry values between the model geometry, their own member copies and the
 * widgets. OnInitDialog builds the widgets, loads the copies from the model and then calls the
 * base page. DoDataExchange moves values between copies and widgets in the direction of its save
 * flag. OnApply runs UpdateData(true) first and touches the model only if that succeeds, then
 * refreshes the views. The mesh page can also have the document read another mesh, and takes its
 * settings back if that fails.
 */
#include "meshsetup/gui/ModelGeometryDlg.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "common/gui/PageLayout.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

using controlnames::NewCaption;

namespace {

// Does nothing without a document or without views, so both OnApply methods can call it
// unconditionally as their last step.
void RedrawView(CTOLVDoc* doc)
{
    if (doc && doc->Views()) {
        doc->Views()->RefreshCommandState();
        doc->Views()->Redraw3DView();
    }
}

} // namespace

// ---- geometry page ----

CModelGeometryDlg::CModelGeometryDlg(CModelGeometry& geometry, CTOLVDoc* doc) : m_geometry(geometry), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CModelGeometryDlg"));
}

bool CModelGeometryDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_kindList = new QListWidget(this);
    for (const char* text : GeometryKindTexts)
        m_kindList->addItem(QString::fromLatin1(text));
    m_kindList->setMaximumHeight(110);
    layout->addWidget(NewCaption(QStringLiteral("Model dimension and type:"), m_kindList, this));
    layout->addWidget(m_kindList);
    auto* row = new QHBoxLayout;
    m_deltaEdit = new QLineEdit(this);
    row->addWidget(NewCaption(QStringLiteral("Expansion [m]:"), m_deltaEdit, this));
    row->addWidget(m_deltaEdit);
    row->addStretch(1);
    layout->addLayout(row);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // The copies must hold the model's values before the base OnInitDialog runs, because
    // DoDataExchange(false) fills the widgets from them and not from m_geometry.
    m_geometryKind = m_geometry.m_geometryKind;
    m_deltaZ = m_geometry.m_deltaZ;
    connect(m_kindList, &QListWidget::currentRowChanged, this, [this] { EnableDelta(); });
    WatchChoice(m_kindList);
    WatchChanges(this);
    const bool ok = COverlapPage::OnInitDialog();
    // currentRowChanged is not emitted when the row stays at -1, as it does for a kind outside the
    // list, so the field's state is also set here once.
    EnableDelta();
    return ok;
}

void CModelGeometryDlg::EnableDelta()
{
    // Reads the list row and not m_geometryKind, which follows the selection only at the next
    // save. This relies on the row numbers being the kind values.
    const int row = m_kindList->currentRow();
    m_deltaEdit->setEnabled(row == GEOMETRY_2D_Z_INVARIANT || row == GEOMETRY_2D_AXISYMMETRIC);
}

bool CModelGeometryDlg::DoDataExchange(bool save)
{
    if (save) {
        // With no row selected the old kind is kept, so a kind the list cannot show is not
        // overwritten with -1.
        if (m_kindList->currentRow() >= 0)
            m_geometryKind = m_kindList->currentRow();
    } else {
        m_kindList->setCurrentRow(m_geometryKind >= 0 && m_geometryKind < m_kindList->count() ? m_geometryKind : -1);
    }
    // The expansion is exchanged for every kind, also while its field is disabled. A false result
    // here reports the exchange as failed.
    return ExchangeDouble(save, m_deltaEdit, m_deltaZ, 0.0, 1000.0);
}

bool CModelGeometryDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    // The kind has to be in the model before MakeMaterialsFromMesh is called below, which works
    // with the kind chosen now.
    m_geometry.m_geometryKind = m_geometryKind;
    m_geometry.m_deltaZ = m_deltaZ;
    // A model that found no domains of its kind in its mesh (a 3D mesh read for a 2D model)
    // takes the domains of the kind chosen now, so that it can be saved; it is told which.
    if (m_pDoc)
        m_pDoc->MakeMaterialsFromMesh(true);
    if (m_pDoc && m_pDoc->Views())
        m_pDoc->Views()->ShowExpansionItem(m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION);
    RedrawView(m_pDoc);
    return true;
}

// ---- input mesh page ----

namespace {
// The position in this table is the format number, except for the last entry: row 7 stands for
// format 12. A new or moved entry needs matching changes in FormatRow and RowFormat.
const char* const kFormatTexts[] = {"0. Block mesh",
                                    "1. I-DEAS Universal (*.unv)",
                                    "2. NUBRA",
                                    "3. MSC.NASTRAN (*.nas)",
                                    "4. PRELK (*.prk) - not supported",
                                    "5. FEMAP Neutral (*.neu)",
                                    "6. VINTA (*.vtn)",
                                    "12. NUBRA_CSV"};
constexpr int kSlideMotion = 2;
} // namespace

CModelMeshDlg::CModelMeshDlg(CModelGeometry& geometry, CTOLVDoc* doc) : m_geometry(geometry), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CModelMeshDlg"));
}

// Formats 0 to 6 are their own rows. Others, such as 9, give -1: no row is then current, and a
// save keeps the 9 until a row is picked.
int CModelMeshDlg::FormatRow(int format) { return format == 12 ? 7 : (format >= 0 && format <= 6 ? format : -1); }

// Does not check its argument: -1 comes back as -1, so the caller tests for a selected row first.
int CModelMeshDlg::RowFormat(int row) { return row == 7 ? 12 : row; }

bool CModelMeshDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_formatList = new QListWidget(this);
    for (const char* text : kFormatTexts)
        m_formatList->addItem(QString::fromLatin1(text));
    m_formatList->setMaximumHeight(150);
    // A file's format can be chosen again here; the block mesh is chosen with the project,
    // and format 4 has no reader.
    for (int row : {0, 4})
        m_formatList->item(row)->setFlags(m_formatList->item(row)->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    layout->addWidget(NewCaption(QStringLiteral("Input mesh file format:"), m_formatList, this));
    layout->addWidget(m_formatList);
    auto* fileRow = new QHBoxLayout;
    m_meshFileEdit = new QLineEdit(this);
    // The path can be changed only through the button, so it comes from the document or from the
    // file dialog.
    m_meshFileEdit->setReadOnly(true);
    fileRow->addWidget(NewCaption(QStringLiteral("Mesh file:"), m_meshFileEdit, this));
    fileRow->addWidget(m_meshFileEdit, 1);
    m_meshFileButton = pagelayout::Button(this, QStringLiteral("..."), nullptr);
    m_meshFileButton->setAccessibleName(QStringLiteral("Choose the mesh file"));
    fileRow->addWidget(m_meshFileButton);
    layout->addLayout(fileRow);
    connect(m_meshFileButton, &QPushButton::clicked, this, [this] { ChooseMeshFile(); });
    WatchChoice(m_formatList);

    auto* grid = new QGridLayout;
    m_distanceEdit = new QLineEdit(this);
    grid->addWidget(NewCaption(QStringLiteral("Distance judge [m]:"), m_distanceEdit, this), 0, 0);
    grid->addWidget(m_distanceEdit, 0, 1);
    auto* unitGroup = new QGroupBox(QStringLiteral("Unit"), this);
    auto* unitLayout = new QVBoxLayout(unitGroup);
    m_unitButtons = new QButtonGroup(this);
    const char* units[3] = {"Meters", "Milimeters", "Micrometers"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(units[i]), unitGroup);
        // The button id is the value stored in m_unit: 0 for meters, 1 and 2 for the two smaller
        // units.
        m_unitButtons->addButton(radio, i);
        unitLayout->addWidget(radio);
    }
    grid->addWidget(unitGroup, 1, 0, 1, 2);
    m_meshesList = new QComboBox(this);
    for (const char* text : {"1", "2", "3", "4"})
        m_meshesList->addItem(QString::fromLatin1(text));
    m_meshesLabel = NewCaption(QStringLiteral("No. meshes:"), m_meshesList, this);
    grid->addWidget(m_meshesLabel, 2, 0);
    grid->addWidget(m_meshesList, 2, 1);
    m_meshlessCheck = new QCheckBox(QStringLiteral("Meshless:              "), this);
    controlnames::Name(m_meshlessCheck, QStringLiteral("Meshless:"));
    grid->addWidget(m_meshlessCheck, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    m_geometryKind = m_geometry.m_geometryKind;
    m_inputMeshFile = m_geometry.m_inputMeshFile;
    m_unit = m_geometry.m_unit;
    m_deltaZ = m_geometry.m_deltaZ;
    m_distanceJudge = m_geometry.m_distanceJudge;
    m_noMeshes = m_geometry.m_noMeshes;
    m_meshless = m_geometry.m_meshless;
    m_meshFile = m_pDoc ? m_pDoc->CurrentMeshFile() : std::string();

    // The number of meshes matters only to a slide motion.
    const bool slide = m_pDoc && m_pDoc->m_simulation.m_motionType == kSlideMotion;
    m_meshesLabel->setEnabled(slide);
    m_meshesList->setEnabled(slide);
    const bool fromFile = m_inputMeshFile != MESH_BLOCK;
    m_distanceEdit->setEnabled(fromFile);
    for (QAbstractButton* radio : m_unitButtons->buttons())
        radio->setEnabled(fromFile);
    WatchChanges(this);
    return COverlapPage::OnInitDialog();
}

bool CModelMeshDlg::DoDataExchange(bool save)
{
    if (save) {
        if (m_formatList->currentRow() >= 0)
            m_inputMeshFile = RowFormat(m_formatList->currentRow());
        // The index counts from 0 and the number of meshes from 1: three meshes are index 2 and
        // are saved as 3 again. A stored number outside 1 to 4 is shown as 1.
        m_noMeshes = m_meshesList->currentIndex() + 1;
        // checkedId is -1 when no unit is checked; the unit held so far then stays.
        if (m_unitButtons->checkedId() >= 0)
            m_unit = m_unitButtons->checkedId();
    } else {
        // Row 0 can become current here for a block mesh although the user cannot pick it: item
        // flags limit user input, not setCurrentRow.
        m_formatList->setCurrentRow(FormatRow(m_inputMeshFile));
        m_meshesList->setCurrentIndex(m_noMeshes >= 1 && m_noMeshes <= 4 ? m_noMeshes - 1 : 0);
        // button returns null for an id that is not in the group, so an unknown unit leaves the
        // radio buttons as they are.
        if (QAbstractButton* radio = m_unitButtons->button(m_unit))
            radio->setChecked(true);
    }
    if (!ExchangeText(save, m_meshFileEdit, m_meshFile))
        return false;
    if (!ExchangeCheck(save, m_meshlessCheck, m_meshless))
        return false;
    return ExchangeDouble(save, m_distanceEdit, m_distanceJudge, 1e-12, 1.0);
}

// Changes only the text of the path field; m_meshFile follows at the next save and the mesh is
// read in OnApply. A cancelled dialog returns no path and leaves the field alone.
void CModelMeshDlg::ChooseMeshFile()
{
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Select Mesh file";
    request.filters = {{"All files (*.*)", {"*"}}};
    request.initialPath = platform::ProjectDialogStart(m_meshFileEdit->text().toStdString());
    request.mustExist = true;
    if (const std::optional<std::string> path = dialogs->OpenFile(request))
        m_meshFileEdit->setText(QString::fromStdString(*path)); // a change: Apply is enabled
}

bool CModelMeshDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    // Another file or format is read at once (in the unit just applied); only a mesh that
    // was read changes the project's file and format.
    const bool reread = m_pDoc && m_inputMeshFile != MESH_BLOCK &&
                        (m_inputMeshFile != m_geometry.m_inputMeshFile || m_meshFile != m_pDoc->CurrentMeshFile());
    // Tested before anything is written to the model, so this return needs no restoring.
    if (reread && m_meshFile.empty()) {
        platform::MessageBox("Choose the mesh file.", platform::MB_ICONWARNING);
        return false;
    }
    // Returns a tuple of references to the model's fields: reading it takes their values, and
    // assigning to the result writes all five back.
    auto settings = [this] {
        return std::tie(m_geometry.m_geometryKind, m_geometry.m_unit, m_geometry.m_distanceJudge,
                        m_geometry.m_noMeshes, m_geometry.m_meshless);
    };
    // The value types are spelled out to get copies. With auto this would hold references to the
    // same fields, and the assignment after a failed read would restore nothing.
    const std::tuple<int, int, double, int, int> before = settings();
    m_geometry.m_geometryKind = m_geometryKind;
    m_geometry.m_unit = m_unit;
    m_geometry.m_distanceJudge = m_distanceJudge;
    m_geometry.m_noMeshes = m_noMeshes;
    m_geometry.m_meshless = m_meshless;
    if (reread) {
        // Nothing is applied when the mesh is not read.
        if (!m_pDoc->ReplaceProjectMesh(m_meshFile, m_inputMeshFile)) {
            settings() = before;
            return false;
        }
        // Takes over the path as the document now holds it, so that the next Apply compares equal
        // and does not read the same mesh again.
        m_meshFile = m_pDoc->CurrentMeshFile();
        UpdateData(false);
    }
    // A slide motion takes one global motion per mesh after the first.
    if (m_pDoc)
        if (const std::string dropped =
                m_pDoc->m_motions.FitGlobalMotions(m_pDoc->m_simulation.m_motionType, m_noMeshes);
            !dropped.empty())
            platform::MessageBox(dropped, platform::MB_ICONWARNING);
    // Stored last because reread compares the chosen format with the model's old one. After a
    // failed read the old format is still there, so another Apply with the same choice tries
    // again.
    m_geometry.m_inputMeshFile = m_inputMeshFile;
    if (m_pDoc && m_pDoc->Views())
        m_pDoc->Views()->SetMeshItem(m_inputMeshFile != MESH_BLOCK);
    RedrawView(m_pDoc);
    return true;
}
