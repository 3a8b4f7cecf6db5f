/*
 * Builds the "View options" window and moves settings between its controls and three stores it
 * only points to: the options object, the mesh's property list and the document's coils.
 * LoadFromOptions copies the stores into the controls and Apply copies them back, then emits
 * Applied. The All, None and Color buttons write to the mesh or the coils directly, so Close does
 * not undo them. The owner sets the property source and the two m_bHas flags before calling
 * LoadFromOptions, because the lists and the enabling are worked out from them there.
 */
#include "view/gui/ViewOptionsDlg.h"

#include "app/TOLVDoc.h"
#include "common/LineFunctions.h"
#include "common/gui/NumberEdits.h"
#include "mesh/MeshData.h"
#include "sources/FieldSource.h"
#include "view/ViewOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Cell text cannot be edited, yet a check box in a cell still toggles, because Qt handles
// checkable items apart from the edit triggers. One whole row at a time is selected, which gives
// the Color button a single target.
QTableWidget* MakeList(QWidget* parent, const QStringList& columns, const QList<int>& widths) {
    auto* list = new QTableWidget(0, columns.size(), parent);
    list->setHorizontalHeaderLabels(columns);
    for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths[i]);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setMinimumHeight(110);
    return list;
}

// The red byte is the lowest: 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24 are
// ignored.
QColor FromColorRef(mesh::COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Inverse of FromColorRef. Alpha is dropped and the top byte is zero, so the result never exceeds
// 0xFFFFFF.
mesh::COLORREF ToColorRef(const QColor& c) {
    return static_cast<mesh::COLORREF>(c.red()) | (static_cast<mesh::COLORREF>(c.green()) << 8) |
           (static_cast<mesh::COLORREF>(c.blue()) << 16);
}

// The document's COIL sources in list order; the coil list shows one row for each.
std::vector<fieldSource::CFieldSource*> Coils(CTOLVDoc* doc) {
    // These are borrowed pointers; the document's list keeps ownership. They hold only while that
    // list is unchanged, so the methods here collect them afresh at each use and do not store
    // them.
    std::vector<fieldSource::CFieldSource*> coils;
    if (!doc)
        return coils;
    // Empty entries and other source types are skipped, so a row number in the coil list is not an
    // index into m_sources.
    for (const auto& source : doc->m_fieldSources.m_sources)
        if (source && source->m_type == fieldSource::SOURCE_COIL)
            coils.push_back(source.get());
    return coils;
}

} // namespace

// Only creates and connects the widgets; they show no real state until LoadFromOptions runs. The
// options pointer must not be null, since LoadFromOptions and Apply dereference it unchecked,
// while a null document just means no coils.
CViewOptionsDlg::CViewOptionsDlg(CViewOptions* options, CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_pOptions(options), m_pDoc(doc) {
    setWindowTitle("View options");
    setModal(false);
    auto* layout = new QGridLayout(this);

    auto* meshBox = new QGroupBox("Mesh entities", this);
    auto* meshLayout = new QVBoxLayout(meshBox);
    m_elements = new QCheckBox("Elements", meshBox);
    m_edges = new QCheckBox("Edges", meshBox);
    m_nodes = new QCheckBox("Nodes", meshBox);
    m_coils = new QCheckBox("Coils", meshBox);
    m_expansion = new QCheckBox("Expansion", meshBox);
    for (QCheckBox* b : {m_elements, m_edges, m_nodes, m_coils, m_expansion}) meshLayout->addWidget(b);
    layout->addWidget(meshBox, 0, 0);

    auto* modelBox = new QGroupBox("Model entities", this);
    auto* modelLayout = new QVBoxLayout(modelBox);
    m_points = new QCheckBox("Points", modelBox);
    m_lines = new QCheckBox("Edges", modelBox);
    m_surfaces = new QCheckBox("Surfaces", modelBox);
    for (QCheckBox* b : {m_points, m_lines, m_surfaces}) {
        // UpdateEnabling leaves these three alone, so the user cannot change them. They are still
        // loaded and stored, which carries the option values through an Apply unchanged.
        b->setEnabled(false);
        modelLayout->addWidget(b);
    }
    layout->addWidget(modelBox, 1, 0);

    auto* styleBox = new QGroupBox("View style", this);
    auto* styleLayout = new QVBoxLayout(styleBox);
    m_renderMode = new QButtonGroup(this);
    const char* modes[] = {"Render", "Wireframe", "Transparent"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(modes[i], styleBox);
        // The button id is the value kept in m_renderMode: 0 Render, 1 Wireframe, 2 Transparent.
        // Reordering the captions would change what stored values mean.
        m_renderMode->addButton(radio, i);
        styleLayout->addWidget(radio);
    }
    m_perspective = new QCheckBox("Perspective", styleBox);
    m_shading = new QCheckBox("Shading", styleBox);
    styleLayout->addWidget(m_perspective);
    styleLayout->addWidget(m_shading);
    auto* transparencyRow = new QHBoxLayout;
    m_transparency = new QLineEdit(styleBox);
    m_transparency->setObjectName("transparency");
    // No caption of its own: named for what it holds, so that a refusal says which field it means.
    m_transparency->setAccessibleName("Transparency");
    transparencyRow->addWidget(m_transparency);
    styleLayout->addLayout(transparencyRow);
    layout->addWidget(styleBox, 0, 1);

    auto* miscBox = new QGroupBox("Show miscellaneous", this);
    auto* miscLayout = new QVBoxLayout(miscBox);
    m_whiteBackground = new QCheckBox("Set white background", miscBox);
    m_axes = new QCheckBox("Axes", miscBox);
    m_scale = new QCheckBox("Scale", miscBox);
    m_colourScale = new QCheckBox("Color scale", miscBox);
    m_nodeLabels = new QCheckBox("Node label", miscBox);
    m_elementLabels = new QCheckBox("Element label", miscBox);
    for (QCheckBox* b : {m_whiteBackground, m_axes, m_scale, m_colourScale, m_nodeLabels, m_elementLabels})
        miscLayout->addWidget(b);
    layout->addWidget(miscBox, 1, 1);

    auto* propertyBox = new QGroupBox("Property domains selection", this);
    auto* propertyLayout = new QVBoxLayout(propertyBox);
    m_propertyList = MakeList(propertyBox, {"Property", "Dim.", "Mesh"}, {60, 38, 40});
    m_propertyList->setAccessibleName(propertyBox->title());
    propertyLayout->addWidget(m_propertyList);
    auto* propertyButtons = new QHBoxLayout;
    m_colourButton = new QPushButton("Color", propertyBox);
    m_allProperties = new QPushButton("All", propertyBox);
    m_noProperties = new QPushButton("None", propertyBox);
    for (QPushButton* b : {m_colourButton, m_allProperties, m_noProperties}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then click one of
        // them.
        b->setAutoDefault(false);
        propertyButtons->addWidget(b);
    }
    propertyLayout->addLayout(propertyButtons);
    layout->addWidget(propertyBox, 0, 2);

    auto* coilBox = new QGroupBox("Coils selection", this);
    auto* coilLayout = new QVBoxLayout(coilBox);
    m_coilList = MakeList(coilBox, {"Coil", "No. Elem."}, {67, 67});
    m_coilList->setAccessibleName(coilBox->title());
    coilLayout->addWidget(m_coilList);
    auto* coilButtons = new QHBoxLayout;
    m_allCoils = new QPushButton("All", coilBox);
    m_noCoils = new QPushButton("None", coilBox);
    for (QPushButton* b : {m_allCoils, m_noCoils}) {
        b->setAutoDefault(false);
        coilButtons->addWidget(b);
    }
    coilLayout->addLayout(coilButtons);
    layout->addWidget(coilBox, 1, 2);

    auto* buttons = new QHBoxLayout;
    m_applyButton = new QPushButton("Apply", this);
    auto* close = new QPushButton("Close", this);
    m_applyButton->setAutoDefault(false);
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_applyButton);
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 3);

    // The result of Apply is not needed here: the window stays open whether or not the input was
    // accepted.
    connect(m_applyButton, &QPushButton::clicked, this, [this] { Apply(); });
    // Closing stores nothing, so pending checks and text stay in the controls until the next
    // LoadFromOptions overwrites them.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_colourButton, &QPushButton::clicked, this, &CViewOptionsDlg::OnColour);
    connect(m_allProperties, &QPushButton::clicked, this, [this] { SetAllProperties(true); });
    connect(m_noProperties, &QPushButton::clicked, this, [this] { SetAllProperties(false); });
    connect(m_allCoils, &QPushButton::clicked, this, [this] { SetAllCoils(true); });
    connect(m_noCoils, &QPushButton::clicked, this, [this] { SetAllCoils(false); });
}

// Needed because a line edit passes Enter on to its dialog after handling it, and QDialog would
// then look for a default button to click.
void CViewOptionsDlg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing; Escape closes as Close does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Stores the pointer without taking ownership. The rows still show the former mesh until
// LoadFromOptions refills them, and the mesh must stay alive while it is set here.
void CViewOptionsDlg::SetProperties(mesh::CMeshData* mesh) {
    m_pProperties = mesh;
}

// Rebuilds the rows from the mesh, losing checks not yet applied. Column 0 carries the property id
// as user data, by which Apply and the colouring find the domain again; the row number is not
// relied on for that.
void CViewOptionsDlg::FillPropertyList() {
    m_propertyList->setRowCount(0);
    if (!m_pProperties)
        return;
    const auto& props = m_pProperties->m_properties;
    m_propertyList->setRowCount(static_cast<int>(props.size()));
    for (int i = 0; i < static_cast<int>(props.size()); ++i) {
        const mesh::CMeshPropertyData& p = props[i];
        auto* id = new QTableWidgetItem(QString::number(p.m_propId));
        id->setData(Qt::UserRole, p.m_propId);
        id->setFlags(id->flags() | Qt::ItemIsUserCheckable);
        id->setCheckState(p.m_visible ? Qt::Checked : Qt::Unchecked);
        const QColor colour = FromColorRef(p.m_colour);
        id->setBackground(colour);
        // The text takes the complement of the background: red 0x0000FF gets 0xFFFF00, which is
        // cyan in this byte order. The mask keeps a set top byte in the stored colour from making
        // the subtraction wrap around.
        id->setForeground(FromColorRef(0xFFFFFFu - (p.m_colour & 0xFFFFFFu)));
        m_propertyList->setItem(i, 0, id);
        m_propertyList->setItem(i, 1, new QTableWidgetItem(QString::number(p.m_dimension)));
        m_propertyList->setItem(i, 2, new QTableWidgetItem(QString::number(p.m_meshNumber)));
    }
    // Selecting a row also makes it current, so the Color button has a target straight away.
    if (!props.empty())
        m_propertyList->selectRow(0);
}

// Works as FillPropertyList does, with the series number as user data. Series numbers may repeat,
// which is why Apply also looks at the row position.
void CViewOptionsDlg::FillCoilList() {
    m_coilList->setRowCount(0);
    const std::vector<fieldSource::CFieldSource*> coils = Coils(m_pDoc);
    m_coilList->setRowCount(static_cast<int>(coils.size()));
    for (int i = 0; i < static_cast<int>(coils.size()); ++i) {
        const fieldSource::CFieldSource& coil = *coils[i];
        auto* series = new QTableWidgetItem(QString::number(coil.m_seriesNo));
        series->setData(Qt::UserRole, coil.m_seriesNo);
        series->setFlags(series->flags() | Qt::ItemIsUserCheckable);
        series->setCheckState(coil.m_shown ? Qt::Checked : Qt::Unchecked);
        m_coilList->setItem(i, 0, series);
        // Sixteen bytes hold any 32-bit int with its sign and terminator. Counts are padded to
        // four places, so 12 becomes two spaces and 12.
        char count[16];
        std::snprintf(count, sizeof count, "%4d", coil.GetPartCount());
        m_coilList->setItem(i, 1, new QTableWidgetItem(QString::fromLatin1(count)));
    }
    if (!coils.empty())
        m_coilList->selectRow(0);
}

// Must run after FillCoilList, because the coil controls are enabled by the number of rows.
// Disabling a box does not clear it: its check is kept and Apply still stores it.
void CViewOptionsDlg::UpdateEnabling() {
    const bool hasProperties = m_pProperties && !m_pProperties->m_properties.empty();
    const bool blockMesh = m_pDoc && m_pDoc->m_geometry.m_inputMeshFile == 0;
    // Shading is also available before a mesh exists when m_inputMeshFile is 0.
    m_shading->setEnabled(m_bHasMesh != 0 || blockMesh);
    // Needs a document whose geometry is of the 2D expansion kind, and goes grey once there are
    // results.
    m_expansion->setEnabled(m_pDoc && m_pDoc->m_geometry.m_geometryKind == GEOMETRY_3D_FROM_2D_EXPANSION &&
                            m_bHasResults == 0);
    m_colourButton->setEnabled(hasProperties);
    m_allProperties->setEnabled(hasProperties);
    m_noProperties->setEnabled(hasProperties);
    const bool hasCoils = m_coilList->rowCount() > 0;
    m_coils->setEnabled(hasCoils);
    m_allCoils->setEnabled(hasCoils);
    m_noCoils->setEnabled(hasCoils);
    m_colourScale->setEnabled(m_bHasResults != 0);
    m_scale->setEnabled(m_bHasMesh != 0);
    m_nodeLabels->setEnabled(m_bHasMesh != 0);
    m_elementLabels->setEnabled(m_bHasMesh != 0);
}

// Overwrites whatever the user changed since the last Apply. The order at the end matters: both
// lists are filled before UpdateEnabling counts the coil rows.
void CViewOptionsDlg::LoadFromOptions() {
    const CViewOptions& o = *m_pOptions;
    m_elements->setChecked(o.m_showElements);
    m_edges->setChecked(o.m_showEdges);
    m_nodes->setChecked(o.m_showNodes);
    m_coils->setChecked(o.m_showCoils);
    m_points->setChecked(o.m_showPoints);
    m_lines->setChecked(o.m_showLines);
    m_surfaces->setChecked(o.m_showSurfaces);
    m_expansion->setChecked(o.m_showExpansion);
    m_perspective->setChecked(o.m_perspective);
    // A stored mode outside 0 to 2 has no button, and the radio buttons then keep their previous
    // choice.
    if (QAbstractButton* b = m_renderMode->button(o.m_renderMode))
        b->setChecked(true);
    m_transparency->setText(QString::fromStdString(ShortestText(o.m_transparency)));
    m_shading->setChecked(o.m_shading);
    m_whiteBackground->setChecked(o.m_whiteBackground);
    m_scale->setChecked(o.m_showScale);
    m_colourScale->setChecked(o.m_showColourScale);
    m_axes->setChecked(o.m_showAxes);
    m_elementLabels->setChecked(o.m_showElementLabels);
    m_nodeLabels->setChecked(o.m_showNodeLabels);
    FillPropertyList();
    FillCoilList();
    UpdateEnabling();
}

// The transparency is checked before anything is stored, so text that is not a number leaves the
// options, mesh and coils untouched and returns false. A number out of range is reported too, but
// it is clamped and the rest is applied with a true result.
bool CViewOptionsDlg::Apply() {
    bool ok = false;
    const QString text = m_transparency->text().trimmed();
    // The C locale comes first, so 0.5 reads the same for all users. Text that fails there, such
    // as 0,5, gets a second try in the default locale.
    double transparency = QLocale::c().toDouble(text, &ok);
    if (!ok)
        transparency = QLocale().toDouble(text, &ok);
    if (!ok) {
        numberedits::Refuse(m_transparency, "Enter a number.");
        return false;
    }
    if (transparency < 0.0 || transparency > 1.0) {
        numberedits::Refuse(m_transparency, numberedits::RangeText({0.0, 1.0}, false));
        // For example, 1.5 becomes 1 and -0.2 becomes 0.
        transparency = std::clamp(transparency, 0.0, 1.0);
    }
    // Rows are matched to the property list by id, so a list that changed since it was filled
    // never gives a visibility to the wrong domain.
    if (m_pProperties) {
        for (int row = 0; row < m_propertyList->rowCount(); ++row) {
            const QTableWidgetItem* item = m_propertyList->item(row, 0);
            if (!item) continue;
            // A negative index means the mesh no longer has this id, and the row is skipped.
            const int index = m_pProperties->FindPropertyIndex(item->data(Qt::UserRole).toInt());
            if (index >= 0)
                m_pProperties->m_properties[index].m_visible = item->checkState() == Qt::Checked ? 1 : 0;
        }
    }
    // A coil row goes to the coil at its position when that one still has the row's SERIES_NO,
    // else to the first coil that has it; a row whose coil is gone changes nothing.
    const std::vector<fieldSource::CFieldSource*> coils = Coils(m_pDoc);
    for (int row = 0; row < m_coilList->rowCount(); ++row) {
        const QTableWidgetItem* item = m_coilList->item(row, 0);
        if (!item) continue;
        const int seriesNo = item->data(Qt::UserRole).toInt();
        fieldSource::CFieldSource* coil = nullptr;
        // Trying the position first keeps coils with equal numbers apart: with two coils numbered
        // 5, rows 0 and 1 each reach their own. If rows 1, 2, 3 meet coils 1, 3, row 1 finds no
        // coil 2 and is dropped, while row 2 finds coil 3 by the search.
        if (row < static_cast<int>(coils.size()) && coils[row]->m_seriesNo == seriesNo)
            coil = coils[row];
        for (auto it = coils.begin(); !coil && it != coils.end(); ++it)
            if ((*it)->m_seriesNo == seriesNo) coil = *it;
        if (coil)
            coil->m_shown = item->checkState() == Qt::Checked ? 1 : 0;
    }
    CViewOptions& o = *m_pOptions;
    o.m_showElements = m_elements->isChecked();
    o.m_showEdges = m_edges->isChecked();
    o.m_showNodes = m_nodes->isChecked();
    o.m_showCoils = m_coils->isChecked();
    o.m_perspective = m_perspective->isChecked();
    // checkedId is -1 when no radio button is checked; that is stored as 0, Render.
    o.m_renderMode = std::max(0, m_renderMode->checkedId());
    o.m_showExpansion = m_expansion->isChecked();
    o.m_shading = m_shading->isChecked();
    o.m_whiteBackground = m_whiteBackground->isChecked();
    o.m_showPoints = m_points->isChecked();
    o.m_showLines = m_lines->isChecked();
    o.m_showSurfaces = m_surfaces->isChecked();
    o.m_showAxes = m_axes->isChecked();
    o.m_showColourScale = m_colourScale->isChecked();
    o.m_showScale = m_scale->isChecked();
    o.m_showElementLabels = m_elementLabels->isChecked();
    o.m_showNodeLabels = m_nodeLabels->isChecked();
    o.m_transparency = static_cast<float>(transparency);
    // Written back from the stored value, so after clamping the field shows what is in force.
    m_transparency->setText(QString::fromStdString(ShortestText(o.m_transparency)));
    // Comes last, so a directly connected slot reads options, mesh and coils that are all up to
    // date.
    emit Applied();
    return true;
}

// Mesh and rows get the same value, so a later Apply does not reverse it. Applied is not emitted
// here.
void CViewOptionsDlg::SetAllProperties(bool visible) {
    // The mesh changes at once, before Apply.
    if (m_pProperties)
        for (auto& p : m_pProperties->m_properties) p.m_visible = visible ? 1 : 0;
    for (int row = 0; row < m_propertyList->rowCount(); ++row)
        if (QTableWidgetItem* item = m_propertyList->item(row, 0))
            item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    // The click moved the focus to the button; this returns it to the list for keyboard use.
    m_propertyList->setFocus();
}

// The coils are collected anew, so one added since the list was filled changes too although it has
// no row. No matching of rows is needed, as they all take one value.
void CViewOptionsDlg::SetAllCoils(bool shown) {
    // Like the properties: the coils change at once, before Apply.
    for (fieldSource::CFieldSource* coil : Coils(m_pDoc)) coil->m_shown = shown ? 1 : 0;
    for (int row = 0; row < m_coilList->rowCount(); ++row)
        if (QTableWidgetItem* item = m_coilList->item(row, 0))
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    m_coilList->setFocus();
}

// Changes just the colour of the current row's domain. Pending checks and options are not stored,
// even though Applied is emitted. An invalid colour, which is what a cancelled colour dialog
// returns, changes nothing.
void CViewOptionsDlg::ColourSelectedProperty(const QColor& colour) {
    if (!m_pProperties || !colour.isValid())
        return;
    const int row = m_propertyList->currentRow();
    QTableWidgetItem* item = row >= 0 ? m_propertyList->item(row, 0) : nullptr;
    if (!item)
        return; // nothing selected
    // Looked up by id, since the property list may have changed since the rows were filled.
    const int index = m_pProperties->FindPropertyIndex(item->data(Qt::UserRole).toInt());
    if (index < 0)
        return;
    mesh::CMeshPropertyData& p = m_pProperties->m_properties[index];
    p.m_colour = ToColorRef(colour);
    item->setBackground(colour);
    // No mask is needed here: ToColorRef leaves the top byte zero.
    item->setForeground(FromColorRef(0xFFFFFFu - p.m_colour));
    emit Applied(); // the view shows the new colour at its next frame
}

void CViewOptionsDlg::OnColour() {
    if (!m_pProperties || m_pProperties->m_properties.empty())
        return;
    const int row = m_propertyList->currentRow();
    QTableWidgetItem* item = row >= 0 ? m_propertyList->item(row, 0) : nullptr;
    if (!item)
        return;
    // The dialog starts from the colour the cell shows. It runs its own event loop, during which
    // the lists may change, so only the colour is passed on and ColourSelectedProperty finds the
    // row and the domain again.
    const QColor chosen = QColorDialog::getColor(item->background().color(), this, "Color");
    ColourSelectedProperty(chosen);
}
