/*
 * Five dialogs that create points, lines, arcs and two kinds of surface in the document. They
 * share one cycle: Start sets the first values, picks arrive through SetPickedPosition or the
 * AddPicked methods, and OnOK reads the fields, checks the entry, adds it to the document and
 * prepares the next one. OnOK leaves the mode running; only OnCancel calls EndMode. Members and
 * fields are kept in step by UpdateData, with true to read the fields and false to show the
 * members, so a member must be changed before UpdateData(false) is called.
 */
#include "modeller/gui/GeometryCreateDlgs.h"

#include "app/TOLVDoc.h"
#include "common/gui/PageFields.h"
#include "platform/Platform.h"
#include "view/gui/TOLVView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace geometryModelGUI {

namespace {

constexpr const char* kNotEnoughEdges = "Not enough edges for surface definition";
constexpr const char* kNotClosed = "Surface not closed.\n\nEdges end points not matching or diverting edges";
// The 50 is typed into the text, while the test in CGeometrySurfaceDlg::OnOK uses
// kMaxSurfaceEdges; a change of one needs a change of the other.
constexpr const char* kTooManyEdges = "Too many edges for surface definition (at most 50)";

void Error(const char* text) { platform::MessageBox(text, platform::MB_ICONERROR); }

// An id field that shows 0 as empty; an empty field reads as 0 when `emptyIsZero`.
bool IdField(bool save, QLineEdit* edit, int& value, int low, int high, bool emptyIsZero = false) {
    if (!save) {
        edit->setText(value == 0 ? QString() : QString::number(value));
        return true;
    }
    if (emptyIsZero && edit->text().trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    // A low above high switches the range check off: the parametric surface dialog passes 1 and 0
    // for this, the line dialog passes 1 and 100000 and gets the check.
    return low <= high ? pagefields::Integer(true, edit, value, low, high) : pagefields::Integer(true, edit, value);
}

// The id of a text field as the arc dialog reads it: text that is no number counts as 0.
int IdOfText(const QString& text) { return std::atoi(text.trimmed().toLatin1().constData()); }

// False, after a message naming the first, when an id names no curve of the model.
bool AllCurvesExist(const CTOLVDoc& doc, const std::vector<int>& ids) {
    for (int id : ids)
        if (doc.m_lines.FindIndex(id) < 0) {
            platform::MessageBox("Edge " + std::to_string(id) + " is not a line or arc of the model.",
                                 platform::MB_ICONERROR);
            return false;
        }
    return true;
}

// A surface of `kind` from the curve ids in order, added when its edges close a loop.
void AddSurface(CTOLVDoc& doc, const std::vector<int>& ids, int kind) {
    // The index into m_edges is not limited here, so callers must bound the list first: the
    // boundary dialog tests against kMaxSurfaceEdges, and the parametric one holds at most four
    // picks.
    geometryModel::CGeometrySurface s;
    for (std::size_t i = 0; i < ids.size(); ++i)
        s.m_edges[i] = {ids[i], 0};
    s.m_nEdgeCount = static_cast<int>(ids.size());
    s.RecountEdges();
    s.m_nId = doc.m_surfaces.GetNextId();
    s.m_nKind = kind;
    if (geometryModel::CheckEdgeLoop(s, doc.m_lines))
        doc.m_surfaces.Add(s);
    else
        Error(kNotClosed);
}

} // namespace

// ---- point -----------------------------------------------------------------------------------

CGeometryPointDlg::CGeometryPointDlg(CTOLVView* view, QWidget* parent) : CGeometryDlgBase(view, parent, "Point") {
    auto* grid = new QGridLayout;
    m_editX = AddField(grid, 0, "X", "x");
    m_editY = AddField(grid, 1, "Y", "y");
    m_editZ = AddField(grid, 2, "Z", "z");
    m_editId = AddField(grid, 3, "ID", "id");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(layout);
}

void CGeometryPointDlg::Start() {
    m_dX = m_dY = m_dZ = 0.0;
    if (CTOLVDoc* doc = Doc())
        m_nId = doc->m_points.GetNextId();
    UpdateData(false);
}

// A pick sets X and Y only; Z and the id are shown again from their members. The focus moves to
// the id, the field left to confirm.
void CGeometryPointDlg::SetPickedPosition(double x, double y) {
    m_dX = x;
    m_dY = y;
    m_editId->setFocus();
    UpdateData(false);
}

// The chain stops at the first field that is refused, so the members after it keep their former
// values. Ids are limited to 1 to 10000.
bool CGeometryPointDlg::DoDataExchange(bool save) {
    return pagefields::Number(save, m_editX, m_dX) && pagefields::Number(save, m_editY, m_dY) &&
           pagefields::Number(save, m_editZ, m_dZ) && pagefields::Integer(save, m_editId, m_nId, 1, 10000);
}

void CGeometryPointDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    if (!doc || !UpdateData(true))
        return;
    // A refused point returns early, with the entries left in place to be corrected. After a
    // success the coordinates stay as well, and only the id moves on to the next free one.
    if (!doc->m_points.Add(geometryModel::CGeometryPoint(m_dX, m_dY, m_dZ, m_nId))) {
        Error("Duplicate point.\n\nSelect different location.");
        return;
    }
    m_editX->setFocus();
    m_nId = doc->m_points.GetNextId();
    Repaint();
    UpdateData(false);
    m_pView->RefreshCommandState();
}

void CGeometryPointDlg::OnCancel() {
    EndMode();
    Repaint();
}

// ---- line ------------------------------------------------------------------------------------

CGeometryLineDlg::CGeometryLineDlg(CTOLVView* view, QWidget* parent)
    : CGeometryDlgBase(view, parent, "Create Line from Points") {
    auto* grid = new QGridLayout;
    m_editFrom = AddField(grid, 0, "From Point", "from");
    m_editTo = AddField(grid, 1, "To Point", "to");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(layout);
}

void CGeometryLineDlg::Start() {
    // Point 1 is just a proposal: with m_bNextIsFrom set, the first pick still replaces it.
    m_nFrom = 1;
    m_bNextIsFrom = 1;
    UpdateData(false);
}

// The first pick fills the start and later picks the end, until OnOK sets the flag again. Picking
// 4, 7 and 9 therefore gives a line from 4 to 9.
void CGeometryLineDlg::AddPickedPoint(int id) {
    if (m_bNextIsFrom) {
        m_nFrom = id;
        m_bNextIsFrom = 0;
    } else {
        m_nTo = id;
    }
    m_editTo->setFocus();
    UpdateData(false);
}

bool CGeometryLineDlg::DoDataExchange(bool save) {
    return IdField(save, m_editFrom, m_nFrom, 1, 100000) && IdField(save, m_editTo, m_nTo, 1, 100000);
}

void CGeometryLineDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    // Fields that cannot be read end the call here and keep their text. Past this point the
    // outcome no longer matters: a refused line clears the entry just as an added one does.
    if (!doc || !UpdateData(true))
        return;
    if (m_nFrom == m_nTo) {
        Error("Select two different points");
    } else if (doc->m_points.Contains(m_nFrom) && doc->m_points.Contains(m_nTo)) {
        geometryModel::CGeometryLine line(m_nFrom, m_nTo);
        line.m_nId = doc->m_lines.GetNextId();
        if (!doc->m_lines.Add(line))
            Error("Line exists.\n\nSelect different points.");
    } else {
        Error("Select two valid point indices");
    }
    // A new entry starts from empty fields, values included.
    m_nFrom = m_nTo = 0;
    Repaint();
    // Must follow the zeroing above, since IdField shows 0 as an empty field.
    UpdateData(false);
    m_editFrom->setFocus();
    doc->m_points.ClearSelection();
    m_bNextIsFrom = 1;
    m_pView->RefreshCommandState();
}

void CGeometryLineDlg::OnCancel() {
    EndMode();
    if (CTOLVDoc* doc = Doc())
        doc->m_points.ClearSelection();
    Repaint();
}

// ---- arc -------------------------------------------------------------------------------------

CGeometryArcDlg::CGeometryArcDlg(CTOLVView* view, QWidget* parent)
    : CGeometryDlgBase(view, parent, "Create arc from points") {
    auto* grid = new QGridLayout;
    m_editCentre = AddField(grid, 0, "Center", "centre", &m_labels[0]);
    m_editRadius = AddField(grid, 1, "Radius", "radius", &m_labels[1]);
    m_editFrom = AddField(grid, 2, "Start", "start", &m_labels[2]);
    m_editTo = AddField(grid, 3, "End", "end", &m_labels[3]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(layout);
}

void CGeometryArcDlg::Start() {
    const char* texts[4] = {"Center", "Radius", "From", "To "};
    QLineEdit* edits[4] = {m_editCentre, m_editRadius, m_editFrom, m_editTo};
    for (int i = 0; i < 4; ++i) {
        m_labels[i]->setText(texts[i]);
        // The label "To " ends in a blank, which the accessible name must not carry over.
        edits[i]->setAccessibleName(QString(texts[i]).trimmed());
    }
    m_strCentre = "1";
    m_nPickState = 1;
    UpdateData(false);
    m_editCentre->setFocus();
}

// State 1 takes the centre, 3 the start and 4 the end; the radius is not picked, so state 2 does
// not occur. State 4 stays in force, and further picks replace the end: 5, 2, 8, 9 gives centre 5,
// start 2 and end 9.
void CGeometryArcDlg::AddPickedPoint(int id) {
    switch (m_nPickState) {
    case 1:
        m_strCentre = QString::number(id);
        m_editFrom->setFocus();
        m_nPickState = 3;
        break;
    case 3:
        m_strFrom = QString::number(id);
        m_editTo->setFocus();
        m_nPickState = 4;
        break;
    default:
        m_strTo = QString::number(id);
        m_editTo->setFocus();
        break;
    }
    UpdateData(false);
}

bool CGeometryArcDlg::DoDataExchange(bool save) {
    QLineEdit* edits[4] = {m_editCentre, m_editRadius, m_editFrom, m_editTo};
    QString* values[4] = {&m_strCentre, &m_strRadius, &m_strFrom, &m_strTo};
    for (int i = 0; i < 4; ++i)
        save ? void(*values[i] = edits[i]->text()) : edits[i]->setText(*values[i]);
    return true;
}

void CGeometryArcDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    if (!doc)
        return;
    UpdateData(true);
    // The texts are compared before they are converted, so two empty fields count as the same
    // point and are refused here.
    if (m_strCentre == m_strFrom || m_strCentre == m_strTo || m_strFrom == m_strTo) {
        Error("Select different points");
    } else {
        const int centre = IdOfText(m_strCentre), from = IdOfText(m_strFrom), to = IdOfText(m_strTo);
        // All three ids are checked before the arc is built, because its constructor already works
        // on the points of the model.
        if (!doc->m_points.Contains(from)) {
            Error("Select valid point indices");
        } else if (doc->m_points.Contains(to) && doc->m_points.Contains(centre)) {
            // An end off the circle is replaced by its projection, which stays in the model
            // even when the arc is then refused.
            geometryModel::CGeometryLine arc(from, to, centre, doc->m_points);
            arc.m_nId = doc->m_lines.GetNextId();
            if (!doc->m_lines.Add(arc))
                Error("Arc/line exists.\n\nSelect different points.");
        } else {
            Error("Select valid point indices");
        }
    }
    m_strCentre.clear();
    m_strRadius.clear();
    m_strFrom.clear();
    m_strTo.clear();
    UpdateData(false);
    Repaint();
    m_editCentre->setFocus();
    doc->m_points.ClearSelection();
    m_nPickState = 1;
    m_pView->RefreshCommandState();
}

void CGeometryArcDlg::OnCancel() {
    EndMode();
    if (CTOLVDoc* doc = Doc())
        doc->m_points.ClearSelection();
    Repaint();
}

// ---- boundary surface --------------------------------------------------------------------------

CGeometrySurfaceDlg::CGeometrySurfaceDlg(CTOLVView* view, QWidget* parent)
    : CGeometryDlgBase(view, parent, "Select edges (lines,arcs) to define surface domain") {
    auto* grid = new QGridLayout;
    m_editEdge = AddField(grid, 0, "Edge", "edge");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The list widget and m_edgeIds hold the same ids in the same order and must be changed
    // together; AppendId and RemoveCurrentId are given both for that reason. The order of the list
    // is the order of the edges in the surface.
    m_list = AddIdList(layout, "Edges", {{"More", [this] { OnMore(); }},
                                         {"Delete", [this] { OnDeleteEntry(); }},
                                         {"Select All", [this] { OnSelectAll(); }},
                                         {"Reset", [this] { OnReset(); }}});
    AddOkCancel(layout);
}

void CGeometrySurfaceDlg::Start() {
    m_edgeIds.clear();
    m_list->clear();
    UpdateData(false);
}

void CGeometrySurfaceDlg::AddPickedEdge(int id) {
    m_nEdge = id;
    AppendId(m_list, m_edgeIds, id);
    m_list->setFocus();
    UpdateData(false);
}

void CGeometrySurfaceDlg::OnMore() {
    // The field is read without a range, so zero and negative numbers are dropped here. Whether
    // the curve exists is left to OnOK, which tests the whole list.
    if (UpdateData(true) && m_nEdge > 0)
        AppendId(m_list, m_edgeIds, m_nEdge);
}

void CGeometrySurfaceDlg::OnDeleteEntry() { RemoveCurrentId(m_list, m_edgeIds); }

void CGeometrySurfaceDlg::OnReset() { ResetList(); }

void CGeometrySurfaceDlg::ResetList() {
    m_list->clear();
    m_edgeIds.clear();
}

bool CGeometrySurfaceDlg::DoDataExchange(bool save) { return pagefields::Integer(save, m_editEdge, m_nEdge); }

void CGeometrySurfaceDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    if (!doc)
        return;
    // The result is ignored because the surface is built from m_edgeIds alone: a number still in
    // the field that was not added with More is no part of it.
    UpdateData(true);
    // The size is tested before AddSurface copies the ids into the fixed edge array. Whether the
    // edges close a loop is decided last, inside AddSurface.
    if (m_edgeIds.size() < 3)
        Error(kNotEnoughEdges);
    else if (m_edgeIds.size() > static_cast<std::size_t>(geometryModel::kMaxSurfaceEdges))
        Error(kTooManyEdges);
    else if (AllCurvesExist(*doc, m_edgeIds))
        AddSurface(*doc, m_edgeIds, geometryModel::kBoundarySurface);
    // Whatever the outcome, the next surface starts from an empty list with nothing picked.
    doc->m_lines.ClearSelection();
    ResetList();
    m_editEdge->setFocus();
    UpdateData(false);
    Repaint();
    m_pView->RefreshCommandState();
}

void CGeometrySurfaceDlg::OnCancel() {
    m_edgeIds.clear();
    m_list->clear();
    if (CTOLVDoc* doc = Doc())
        doc->m_lines.ClearSelection();
    EndMode();
    Repaint();
}

// ---- parametric surface ----------------------------------------------------------------------

CGeometrySurfaceParamDlg::CGeometrySurfaceParamDlg(CTOLVView* view, QWidget* parent)
    : CGeometryDlgBase(view, parent, "Create parametric surface from edges") {
    auto* grid = new QGridLayout;
    m_editEdge1 = AddField(grid, 0, "Edge 1", "edge1");
    m_editEdge2 = AddField(grid, 1, "Edge 2", "edge2");
    m_editEdge3 = AddField(grid, 2, "Edge 3", "edge3");
    m_editEdge4 = AddField(grid, 3, "Edge 4", "edge4", &m_labelEdge4);
    m_checkThree = new QCheckBox("3 edges", this);
    connect(m_checkThree, &QCheckBox::toggled, this, &CGeometrySurfaceParamDlg::OnThreeEdges);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_checkThree);
    AddOkCancel(layout);
    // This has to come after AddOkCancel, which creates the buttons. The button found first is a
    // fallback; a default button replaces it. AddPickedEdge gives m_ok the focus, so it must not
    // stay null.
    m_ok = findChild<QPushButton*>();
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->isDefault())
            m_ok = b;
}

void CGeometrySurfaceParamDlg::Start() {
    m_nEdge1 = 1;
    m_nPicked = 0;
    UpdateData(false);
    m_editEdge2->setFocus();
}

// The two arrays run in parallel: pick k fills field k and moves the focus to the next field, or
// to m_ok after the fourth. The id is also kept in m_pickedEdges, from which OnOK builds the
// surface. A fifth pick changes no edge and only moves the focus.
void CGeometrySurfaceParamDlg::AddPickedEdge(int id) {
    int* fields[4] = {&m_nEdge1, &m_nEdge2, &m_nEdge3, &m_nEdge4};
    QWidget* next[4] = {m_editEdge2, m_editEdge3, m_editEdge4, m_ok};
    if (m_nPicked < 4) {
        *fields[m_nPicked] = id;
        next[m_nPicked]->setFocus();
        m_pickedEdges[m_nPicked] = id;
        ++m_nPicked;
    } else {
        m_ok->setFocus();
    }
    UpdateData(false);
    Repaint();
}

void CGeometrySurfaceParamDlg::OnThreeEdges() {
    if (!UpdateData(true))
        return;
    m_editEdge4->setText("1");
    // UpdateData(true) has just brought the state of the check box into m_bThreeEdges, so a ticked
    // box disables the fourth field and its label.
    m_editEdge4->setEnabled(!m_bThreeEdges);
    m_labelEdge4->setEnabled(!m_bThreeEdges);
}

// The zeros empty the fields. With m_nPicked at 0 the old entries of m_pickedEdges no longer count
// and are overwritten by the next picks.
void CGeometrySurfaceParamDlg::ClearEdges() {
    m_nEdge1 = m_nEdge2 = m_nEdge3 = m_nEdge4 = 0;
    m_nPicked = 0;
    UpdateData(false);
}

bool CGeometrySurfaceParamDlg::DoDataExchange(bool save) {
    // The fields only show the picks: an empty one reads as 0.
    if (save)
        m_bThreeEdges = m_checkThree->isChecked() ? 1 : 0;
    else
        m_checkThree->setChecked(m_bThreeEdges != 0);
    return IdField(save, m_editEdge1, m_nEdge1, 1, 0, true) && IdField(save, m_editEdge2, m_nEdge2, 1, 0, true) &&
           IdField(save, m_editEdge3, m_nEdge3, 1, 0, true) && IdField(save, m_editEdge4, m_nEdge4, 1, 0, true);
}

void CGeometrySurfaceParamDlg::OnOK() {
    CTOLVDoc* doc = Doc();
    if (!doc)
        return;
    UpdateData(true);
    // The number of picks, three or four, sets the number of edges; numbers typed into the fields
    // do not count. AddPickedEdge stops at four, which keeps the copied range inside
    // m_pickedEdges.
    if (m_nPicked < 3)
        Error(kNotEnoughEdges);
    else
        AddSurface(*doc, std::vector<int>(m_pickedEdges, m_pickedEdges + m_nPicked),
                   geometryModel::kParametricSurface);
    doc->m_lines.ClearSelection();
    doc->m_points.ClearSelection();
    // Runs after a refusal too, so a surface that did not close has to be picked again from its
    // first edge.
    ClearEdges();
    m_editEdge1->setFocus();
    Repaint();
    m_pView->RefreshCommandState();
}

void CGeometrySurfaceParamDlg::OnCancel() {
    if (CTOLVDoc* doc = Doc())
        doc->m_lines.ClearSelection();
    EndMode();
    Repaint();
}

} // namespace geometryModelGUI
