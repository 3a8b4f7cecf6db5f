/*
 * Edits one B-H curve of the document in a grid and draws it as a graph. The grid is the source of
 * truth while the page is open: GridToCurve copies it into the document's curve and into the
 * parallel vectors m_h and m_b, and CheckAndGraph then tests and samples those vectors. Applying
 * and saving both go through GridToCurve, so they work on the points shown. Loading runs the other
 * way, from file to curve to grid, and then applies the result.
 */
#include "sources/gui/BHCurvePage.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/GraphHandOff.h"
#include "common/GraphData.h"
#include "common/gui/PageFields.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"
#include "sources/EditorFiles.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr const char* kColumns = "H [A/m],75,0;B [ T ],75,0";
const sourcepages::EditorFileKind kBHFile{"Two column text data file (*.bh)", "*.bh", "bh", "BH Curves"};

} // namespace

CMaterialBHDataDlg::CMaterialBHDataDlg(CTOLVDoc& doc, int index) : m_doc(doc), m_index(index) {
    setObjectName("CMaterialBHDataDlg");
}

// Looks the curve up by index on each call instead of keeping a pointer, so a list that has become
// shorter gives null and not a dangling address.
CTable* CMaterialBHDataDlg::Curve() const {
    auto& curves = m_doc.m_materials.m_bhCurves;
    if (m_index < 0 || m_index >= static_cast<int>(curves.size()))
        return nullptr;
    return curves[static_cast<std::size_t>(m_index)].get();
}

bool CMaterialBHDataDlg::OnInitDialog() {
    CTable* curve = Curve();
    if (!curve)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_editId = pagefields::AddEdit(top, 0, 0, "B-H Curve ID:");
    m_editId->setReadOnly(true);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    m_grid = new CTableCtrl(this);
    m_grid->setAccessibleName("B-H points");
    m_grid->setMinimumHeight(220);
    middle->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton("Add");
    m_delete = new QPushButton("Delete");
    m_insert = new QPushButton("Insert");
    m_load = new QPushButton("Load table");
    m_save = new QPushButton("Save in file");
    m_checkLastPoint = new QCheckBox("Add last point");
    auto* apply = new QPushButton("Apply");
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_insert),
                       static_cast<QWidget*>(m_load), static_cast<QWidget*>(m_save),
                       static_cast<QWidget*>(m_checkLastPoint), static_cast<QWidget*>(apply)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    layout->addLayout(middle);
    SetApplyButton(apply);

    m_editId->setText(QString("%1: %2").arg(curve->m_id).arg(QString::fromStdString(curve->GetTypeText())));
    m_grid->LoadTable(kColumns, curve, 1, 1);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_insert, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    WatchChanges(this);
    UpdateRowButtons();
    const bool ok = COverlapPage::OnInitDialog();
    // Drawn without messages, so opening the page on a new or unfinished curve does not raise a
    // box. The grid must be loaded by now, because the check reads the points back from it.
    CheckAndGraph(false);
    return ok;
}

void CMaterialBHDataDlg::UpdateRowButtons() {
    const bool rows = m_grid->rowCount() > 0;
    m_delete->setEnabled(rows);
    m_insert->setEnabled(rows);
}

void CMaterialBHDataDlg::OnAdd() {
    m_grid->AddRow();
    UpdateRowButtons();
    SetModified(true);
}

void CMaterialBHDataDlg::OnDelete() {
    // Without a selected row the index is negative and nothing is deleted or marked as modified.
    const int row = m_grid->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0)
        return;
    m_grid->DeleteItem(row);
    if (m_grid->rowCount() > 0)
        m_grid->SelectRow(0);
    UpdateRowButtons();
    SetModified(true);
}

void CMaterialBHDataDlg::OnInsert() {
    const int row = m_grid->FindNextItem(TC_ITEM_SELECTED);
    // With no row selected the new row goes to the top, at index 0.
    m_grid->InsertRow(row < 0 ? 0 : row);
    UpdateRowButtons();
    SetModified(true);
}

bool CMaterialBHDataDlg::GridToCurve() {
    CTable* curve = Curve();
    if (!curve)
        return false;
    // The grid is read into a copy, so a cell that is not a number leaves the document's curve as
    // it was.
    CTable points = *curve;
    if (!m_grid->SaveToTable(points))
        return m_grid->RefuseBadCell();
    // One vacuum-slope point per tick of the box: the box is cleared once it has added it.
    if (m_checkLastPoint->isChecked() && points.GetRowCount() > 0) {
        // The extra point lies a fixed step in H and B beyond the last one. With three points,
        // last is 2 and the new point becomes row 3.
        const int last = points.GetRowCount() - 1;
        const double h = points.GetValue(0, last) + fieldSource::kLastPointDeltaH;
        const double b = points.GetValue(1, last) + fieldSource::kLastPointDeltaB;
        points.SetRow(last + 1, h, b);
        // The point is added to the grid as well; without it the next read of the grid would drop
        // the point from the curve again.
        const int row = m_grid->rowCount();
        m_grid->InsertItemText(row, CTableCtrl::FormatNumber(h));
        m_grid->SetItem(row, 1, CTableCtrl::FormatNumber(b));
        // Signals are blocked so that clearing the box from code is not taken for a change made by
        // the user.
        const QSignalBlocker block(m_checkLastPoint);
        m_checkLastPoint->setChecked(false);
    }
    m_h.clear();
    m_b.clear();
    for (int i = 0; i < points.GetRowCount(); ++i) {
        m_h.push_back(points.GetValue(0, i));
        m_b.push_back(points.GetValue(1, i));
    }
    *curve = points;
    return true;
}

// Returns false when the grid could not be taken over, not when the curve fails the check. A curve
// that is too short or not rising is still stored; it is just not drawn.
bool CMaterialBHDataDlg::CheckAndGraph(bool messages) {
    if (!GridToCurve())
        return false;
    const int verdict = fieldSource::CheckBHCurve(m_h, m_b);
    if (verdict == fieldSource::BH_TOO_FEW) {
        if (messages)
            platform::MessageBox("Please input at least 2 pairs of data.", platform::MB_OK);
        return true;
    }
    if (verdict == fieldSource::BH_NOT_MONOTONOUS) {
        if (messages)
            platform::MessageBox("The B-H curve must be strictly monotonous increasing.\nPlease adjust.",
                                 platform::MB_OK);
        return true;
    }
    GraphData graph;
    InitGraphData(graph);
    AllocGraphData(graph, 101, 2);
    graph.SetColumnName(0, "H [A/m]");
    graph.SetColumnName(1, "B [T]");
    const double first = m_h.front(), last = m_h.back();
    // The 101 samples include both ends of the curve. For H from 0 to 5000 the step is 50, so
    // sample 37 lies at 1850.
    for (int i = 0; i <= 100; ++i) {
        const double x = first + (last - first) * i / 100.0;
        graph.rows[static_cast<std::size_t>(i)] = {x, fieldSource::BAtH(m_h, m_b, x)};
    }
    // The entered points go in as markers, so they can be told from the interpolated samples
    // between them.
    for (std::size_t i = 0; i < m_h.size(); ++i)
        graph.markers.emplace_back(m_h[i], m_b[i]);
    ShowGraph(graph, m_doc);
    return true;
}

bool CMaterialBHDataDlg::OnApply() {
    if (!CheckAndGraph(true))
        return false;
    UpdateRowButtons();
    sourcepages::RefreshRow(this, PANEL_BH_CURVES, m_index);
    return true;
}

void CMaterialBHDataDlg::OnLoad() {
    CTable* curve = Curve();
    if (!curve)
        return;
    std::optional<std::string> path = sourcepages::AskEditorFile(kBHFile, false, "Load B-H curve");
    if (!path)
        return;
    // The file is read straight into the document's curve, and the grid follows only when no error
    // is reported.
    const fieldSource::BHFileRead read = fieldSource::ReadBHFile(*path, *curve);
    if (!read.error.empty()) {
        platform::MessageBox(read.error, platform::MB_ICONERROR);
        return;
    }
    // The grid has to show the loaded points before Apply, since applying copies the grid back
    // into the curve.
    m_grid->LoadTable(kColumns, curve, 1, 1);
    read.notes.Show("The B-H curve file " + *path);
    if (read.hOffset != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Suggested Hc = %.0f A/m", read.hOffset);
        platform::MessageBox(text, platform::MB_ICONINFORMATION);
    }
    {
        // A tick left from earlier editing would make the apply below append an extra point to the
        // curve just loaded.
        const QSignalBlocker block(m_checkLastPoint);
        m_checkLastPoint->setChecked(false);
    }
    Apply();
    UpdateRowButtons();
}

void CMaterialBHDataDlg::OnSave() {
    std::optional<std::string> path = sourcepages::AskEditorFile(kBHFile, true, "Save B-H curve");
    if (!path)
        return;
    // Takes over the grid first, so the file holds the points shown, including the extra last
    // point if its box is ticked. Success also means that Curve() is not null, which the write
    // below relies on.
    if (!GridToCurve())
        return;
    if (!fieldSource::WriteTextFileAtomic(*path, fieldSource::FormatBHFile(*Curve())))
        platform::MessageBox("problem opening data file", platform::MB_OK);
}
