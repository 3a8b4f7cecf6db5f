/*
 * Edits one coordinate system through a working copy held in the page's members. OnInitDialog
 * builds the controls and fills the members from the list entry; DoDataExchange moves values
 * between members and controls. OnApply reads the controls, normalises and checks the axes, shows
 * the result and only then writes the entry, so a refused Apply leaves the list as it was. The
 * nine edits share one index order throughout: three for the origin, three for x, three for z.
 */
#include "common/gui/CoordDlg.h"

#include "common/gui/PageLayout.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include "common/gui/ControlNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Keeps a reference to the list, which must outlive the page.
CCoordDlg::CCoordDlg(std::vector<CCoord>& coords, int index) : m_coords(coords), m_index(index) {
    setObjectName("CCoordDlg");
}

// Finds the entry anew on each call, because a vector that grows or shrinks can leave an old
// pointer dangling. Null when the index no longer fits.
CCoord* CCoordDlg::Coord() const {
    if (m_index < 0 || m_index >= static_cast<int>(m_coords.size()))
        return nullptr;
    return &m_coords[static_cast<std::size_t>(m_index)];
}

bool CCoordDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* indexGroup = new QGroupBox("Index", this);
    auto* indexLayout = new QHBoxLayout(indexGroup);
    m_editId = new QLineEdit(indexGroup);
    indexLayout->addWidget(m_editId);
    auto* typeGroup = new QGroupBox("Type of the system", this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    m_btnCartesian = new QRadioButton("Cartesian", typeGroup);
    m_btnCylindrical = new QRadioButton("Cylindrical", typeGroup);
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_btnCartesian, 0);
    radios->addButton(m_btnCylindrical, 1);
    typeLayout->addWidget(m_btnCartesian);
    typeLayout->addWidget(m_btnCylindrical);
    top->addWidget(indexGroup);
    top->addWidget(typeGroup);
    top->addStretch(1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    const char* rows[3] = {"Origin of the coordinate system [m]:", "Components of the local unit vector x:",
                           "Components of the local unit vector z:"};
    const char* originCaptions[3] = {"X [m]:", "Y [m]:", "Z [m]:"};
    const char* axisCaptions[3] = {"X:", "Y:", "Z:"};
    for (int r = 0; r < 3; ++r) {
        // Captions above each row of three edits.
        for (int c = 0; c < 3; ++c) {
            auto* caption = new QLabel(r == 0 ? originCaptions[c] : axisCaptions[c], this);
            // Only the origin captions are kept, since they alone change with the type of system.
            if (r == 0)
                m_originCaptions[c] = caption;
            // Each vector takes two grid rows, captions above edits: for r = 1, c = 2 the caption
            // is in row 2, column 3, and m_edits[5] is below it in row 3.
            grid->addWidget(caption, 2 * r, 1 + c);
            m_edits[3 * r + c] = new QLineEdit(this);
            grid->addWidget(m_edits[3 * r + c], 2 * r + 1, 1 + c);
            // Three captions repeat in each row: the row says which vector an edit belongs to.
            if (r > 0)
                controlnames::Name(m_edits[3 * r + c], QString(r == 1 ? "Local x axis " : "Local z axis ") + axisCaptions[c]);
        }
        grid->addWidget(new QLabel(rows[r], this), 2 * r + 1, 0);
    }
    layout->addLayout(grid);
    QPushButton* apply = pagelayout::ApplyRow(this, layout);

    // Without an entry the members keep their defaults; m_type is then -1, which checks neither
    // radio button.
    if (const CCoord* coord = Coord()) {
        m_id = coord->m_id;
        m_type = coord->m_type;
        m_x0 = coord->m_origin.m_x;
        m_y0 = coord->m_origin.m_y;
        m_z0 = coord->m_origin.m_z;
        m_exX = coord->m_ex.m_x;
        m_exY = coord->m_ex.m_y;
        m_exZ = coord->m_ex.m_z;
        m_ezX = coord->m_ez.m_x;
        m_ezY = coord->m_ez.m_y;
        m_ezZ = coord->m_ez.m_z;
    }
    SetApplyButton(apply);
    // Also gives the origin edits their accessible names, which the loop above leaves out.
    SetOriginCaptions(m_type != 0);
    // The global system is shown, never edited.
    const bool global = m_index == 0 || !Coord();
    for (QLineEdit* edit : m_edits)
        edit->setEnabled(!global);
    m_editId->setEnabled(!global);
    m_btnCartesian->setEnabled(!global);
    m_btnCylindrical->setEnabled(!global);

    // clicked comes from the user and not from setChecked, so loading the page does not run these
    // handlers and mark it modified.
    connect(m_btnCartesian, &QRadioButton::clicked, this, [this] { OnCartesian(); });
    connect(m_btnCylindrical, &QRadioButton::clicked, this, [this] { OnCylindrical(); });
    WatchChanges(this);
    return COverlapPage::OnInitDialog();
}

// Changes captions and accessible names together. The numbers in the edits are not converted: an X
// of 2 is simply read as R = 2 afterwards.
void CCoordDlg::SetOriginCaptions(bool cylindrical) {
    const char* cartesian[3] = {"X:", "Y:", "Z:"};
    const char* polar[3] = {"R:", "Theta:", "Z:"};
    for (int c = 0; c < 3; ++c) {
        m_originCaptions[c]->setText(cylindrical ? polar[c] : cartesian[c]);
        controlnames::Name(m_edits[c], QStringLiteral("Origin ") + m_originCaptions[c]->text());
    }
}

void CCoordDlg::OnCartesian() {
    m_type = 0;
    SetOriginCaptions(false);
    SetModified(true);
}

void CCoordDlg::OnCylindrical() {
    m_type = 1;
    SetOriginCaptions(true);
    SetModified(true);
}

bool CCoordDlg::DoDataExchange(bool save) {
    if (save) {
        m_type = m_btnCylindrical->isChecked() ? 1 : 0;
    } else {
        m_btnCartesian->setChecked(m_type == 0);
        m_btnCylindrical->setChecked(m_type == 1);
    }
    // The order must match m_edits. A failed exchange stops here with the earlier members already
    // updated, but the list entry is still untouched.
    double* values[9] = {&m_x0, &m_y0, &m_z0, &m_exX, &m_exY, &m_exZ, &m_ezX, &m_ezY, &m_ezZ};
    // Origin, then x, then z, as the page reads top to bottom; the id last.
    for (int i = 0; i < 9; ++i)
        if (!ExchangeDouble(save, m_edits[i], *values[i]))
            return false;
    return ExchangeInt(save, m_editId, m_id);
}

bool CCoordDlg::OnApply() {
    CCoord* coord = Coord();
    if (!coord || !UpdateData(true))
        return false;
    // Normalised in double precision, so that no finite vector overflows to zero.
    const CPoints ex = NormalizedOrUnchanged(Pt(m_exX, m_exY, m_exZ));
    const CPoints ez = NormalizedOrUnchanged(Pt(m_ezX, m_ezY, m_ezZ));
    // A zero or parallel axis gives no frame: the 3D view and the coils would draw NaNs.
    std::string problem = CoordAxesProblem(ex, ez);
    // The index is checked only once the axes pass, so one message appears at a time.
    if (problem.empty())
        problem = CoordIdProblem(m_coords, m_index, m_id);
    if (!problem.empty()) {
        platform::MessageBox(problem, platform::MB_ICONEXCLAMATION);
        return false;
    }
    // The members take the unit vectors before UpdateData shows them and StoreToCoord copies them,
    // so page and entry agree: an x axis of 3, 0, 4 becomes 0.6, 0, 0.8.
    m_exX = ex.m_x;
    m_exY = ex.m_y;
    m_exZ = ex.m_z;
    m_ezX = ez.m_x;
    m_ezY = ez.m_y;
    m_ezZ = ez.m_z;
    UpdateData(false);
    StoreToCoord(*coord);
    // Called after the store, so the listener reads the new values. The test is needed because
    // calling an empty std::function throws.
    if (m_onApplied)
        m_onApplied();
    return true;
}

void CCoordDlg::StoreToCoord(CCoord& coord) const {
    // The name and EY stay: the list names the system, the users of its axes derive EY.
    coord.m_id = m_id;
    coord.m_type = m_type;
    coord.m_origin = Pt(m_x0, m_y0, m_z0);
    coord.m_ex = Pt(m_exX, m_exY, m_exZ);
    coord.m_ez = Pt(m_ezX, m_ezY, m_ezZ);
}
