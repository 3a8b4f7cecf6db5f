/*
 * Two dialogs edit a line and a plane through their public members. Showing a dialog fills its
 * edits from the members. Accepting it reads the edits back, rejects values that define no line or
 * plane, and only then closes. Each UpdateData pairs an array of edits with an array of member
 * pointers by index, so the two must keep the same order.
 */
#include "common/gui/LineDlg.h"

#include "common/gui/NumberEdits.h"
#include "common/gui/PageLayout.h"
#include "platform/Platform.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include "common/gui/ControlNames.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


CLineDlg::CLineDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Line definition"));
    static const char* const names[6] = {"startX", "startY", "startZ", "endX", "endY", "endZ"};
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("X [m]:"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y [m]:"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Z [m]:"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Start point:"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("End point:"), this), 2, 0);
    // The index runs through start x, y, z and then end x, y, z: index 4 lands in row 2, column 2
    // and is named "End point Y". UpdateData relies on this order.
    for (int i = 0; i < 6; ++i) {
        m_edits[i] = numberedits::Make(this, names[i]);
        grid->addWidget(m_edits[i], 1 + i / 3, 1 + i % 3);
        controlnames::Name(m_edits[i], QString(i < 3 ? "Start point " : "End point ") + QChar('X' + i % 3));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("The line pass through the start and end point."), this));
    layout->addWidget(pagelayout::OkCancel(this));
}

bool CLineDlg::UpdateData(bool save)
{
    double* members[6] = {&m_startX, &m_startY, &m_startZ, &m_endX, &m_endY, &m_endZ};
    if (!save) {
        for (int i = 0; i < 6; ++i)
            numberedits::Show(m_edits[i], *members[i]);
        return true;
    }
    // The values are gathered first and stored only when all six parse, so an unreadable end Z
    // does not leave a half-changed line.
    double values[6];
    for (int i = 0; i < 6; ++i) {
        auto value = numberedits::Take(m_edits[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    for (int i = 0; i < 6; ++i)
        *members[i] = values[i];
    return true;
}

void CLineDlg::showEvent(QShowEvent* event)
{
    // Each showing reloads the members, so text left in the fields from an earlier showing is
    // replaced.
    UpdateData(false);
    QDialog::showEvent(event);
}

void CLineDlg::accept()
{
    if (!UpdateData(true))
        return;
    // The members already hold the new values here, so a caller may rely on them only after
    // QDialog::Accepted. The comparison is exact: points 0.001 apart still define a direction.
    if (m_startX == m_endX && m_startY == m_endY && m_startZ == m_endZ) {
        platform::MessageBox("Line parameters not valid, please adjust", platform::MB_ICONERROR);
        return;
    }
    QDialog::accept();
}

CPlaneDlg::CPlaneDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Plane Definition"));
    m_editCX = numberedits::Make(this, "cx");
    m_editCY = numberedits::Make(this, "cy");
    m_editCZ = numberedits::Make(this, "cz");
    m_editC = numberedits::Make(this, "c");
    auto* grid = new QGridLayout;
    grid->addWidget(controlnames::NewCaption(QStringLiteral("CX:"), m_editCX, this), 0, 0);
    grid->addWidget(m_editCX, 0, 1);
    grid->addWidget(controlnames::NewCaption(QStringLiteral("CY:"), m_editCY, this), 0, 2);
    grid->addWidget(m_editCY, 0, 3);
    grid->addWidget(controlnames::NewCaption(QStringLiteral("CZ:"), m_editCZ, this), 1, 0);
    grid->addWidget(m_editCZ, 1, 1);
    grid->addWidget(controlnames::NewCaption(QStringLiteral("C:"), m_editC, this), 1, 2);
    grid->addWidget(m_editC, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Plane equation is: \nCX * x + CY * y  + CZ *z =  C."), this));
    layout->addWidget(pagelayout::OkCancel(this));
}

bool CPlaneDlg::UpdateData(bool save)
{
    // C leads this list although it comes last on screen, so when both C and CX are unreadable the
    // message is about C.
    QLineEdit* edits[4] = {m_editC, m_editCX, m_editCY, m_editCZ};
    double* members[4] = {&m_c, &m_cx, &m_cy, &m_cz};
    if (!save) {
        for (int i = 0; i < 4; ++i)
            numberedits::Show(edits[i], *members[i]);
        return true;
    }
    // As in CLineDlg, nothing is stored until all the fields have parsed.
    double values[4];
    for (int i = 0; i < 4; ++i) {
        auto value = numberedits::Take(edits[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    for (int i = 0; i < 4; ++i)
        *members[i] = values[i];
    return true;
}

void CPlaneDlg::showEvent(QShowEvent* event)
{
    UpdateData(false);
    QDialog::showEvent(event);
}

void CPlaneDlg::accept()
{
    if (!UpdateData(true))
        return;
    // A plane needs a normal, so one nonzero coefficient is enough: 0, 0, 1 with C = 5 is the
    // plane z = 5. C itself may be 0, which puts the plane through the origin.
    if (m_cx == 0 && m_cy == 0 && m_cz == 0) {
        platform::MessageBox("Plane parameters not valid, please adjust", platform::MB_ICONERROR);
        return;
    }
    QDialog::accept();
}
