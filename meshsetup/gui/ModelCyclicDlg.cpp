/*
 * Edits up to three symmetry directions and, for sliding motion, the sliding surfaces of a model.
 * All work is done on m_cyclic; accept copies it to m_target, and cancelling leaves the model as
 * it was. Directions go through the form: a chosen row fills it, and Add or Edit checks it with
 * TakeForm, stores it with StoreDirection and shows it with SetDirectionRow. Surfaces are typed
 * into two grids whose equal rows belong to one surface; their cells stay in the grids until
 * accept has checked all of them and stores them.
 */
#include "meshsetup/gui/ModelCyclicDlg.h"

#include <cmath>
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "common/SectionReading.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/ModelCyclic.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controlnames::NewCaption;

// Direction types count from 1, so the label of type t is entry t - 1.
const char* const CyclicTypeLabels[4] = {"1:Translational", "2:Rotational", "3:Claw", "4:Helical"};

namespace {
constexpr int kSlideMotion = 2;
// From this file release on the separate angle of a direction is shown; for earlier ones the table
// gives 0 and the form falls back on the pitch.
constexpr double kSeparateAngleRelease = 11.1;

QString Num(double value) { return numberedits::Shortest(value); }

CTableCtrl* MakeGrid(QWidget* parent, const char* columns, const QString& name, bool editable)
{
    auto* grid = new CTableCtrl(parent);
    grid->SetColumns(columns);
    grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    grid->m_editable = editable ? 1 : 0;
    grid->setAccessibleName(name);
    grid->setObjectName(name);
    return grid;
}
// The form's values (see TakeForm) into a direction; the last field is the pitch of a helical
// one and the separate angle of a rotational one, and both keep it.
void StoreDirection(MultiCyclic& d, int type, int anti, const double distance[3], double angle, double field)
{
    // All members are written, also those the type does not use, so nothing of an earlier type is
    // left behind when a direction is edited.
    d.m_type = type;
    d.m_antisymmetry = anti;
    d.m_distance.m_x = distance[0];
    d.m_distance.m_y = distance[1];
    d.m_distance.m_z = distance[2];
    d.m_angle = angle;
    d.m_pitch = field;
    d.m_separateAngle = field;
}

} // namespace

CModelCyclicDlg::CModelCyclicDlg(CModelCyclic& cyclic, CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_target(cyclic), m_cyclic(cyclic), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CModelCyclicDlg"));
    setWindowTitle(QStringLiteral("Cyclic symmetry"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QGridLayout;
    m_type = new QComboBox(this);
    // The index in the list plus 1 is the direction type, so the order here must match
    // CyclicTypeLabels.
    for (const char* text : {"1. Translational symmetry", "2. Rotational symmetry", "3. \"Claw\"  symmetry",
                             "4. Helical"})
        m_type->addItem(QString::fromLatin1(text));
    form->addWidget(NewCaption(QStringLiteral("Type:"), m_type, this), 0, 0);
    form->addWidget(m_type, 0, 1, 1, 2);
    m_antisymmetry = new QCheckBox(QStringLiteral("Antisymmetry"), this);
    form->addWidget(m_antisymmetry, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Components of the periodicity distance [m]"), this), 1, 0, 1, 4);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        m_distance[i] = numberedits::Make(this, axes[i]);
        form->addWidget(NewCaption(QString::fromLatin1(axes[i]), m_distance[i], this), 2, i * 2);
        // Caption and field take two columns per axis: X uses 0 and 1, Y uses 2 and 3, Z uses 4
        // and 5.
        form->addWidget(m_distance[i], 2, i * 2 + 1);
    }
    m_angle = numberedits::Make(this, "angle");
    form->addWidget(NewCaption(QStringLiteral("Angle (deg):"), m_angle, this), 3, 0);
    form->addWidget(m_angle, 3, 1);
    m_pitch = numberedits::Make(this, "pitch");
    m_pitchLabel = NewCaption(QStringLiteral("Pitch (m):"), m_pitch, this);
    form->addWidget(m_pitchLabel, 3, 2);
    form->addWidget(m_pitch, 3, 3);
    layout->addLayout(form);
    auto* directionButtons = new QHBoxLayout;
    QPushButton* add = pagelayout::Button(this, QStringLiteral("Add"), directionButtons);
    QPushButton* edit = pagelayout::Button(this, QStringLiteral("Edit"), directionButtons);
    QPushButton* remove = pagelayout::Button(this, QStringLiteral("Delete"), directionButtons);
    add->setAccessibleDescription(QStringLiteral("Add direction"));
    edit->setAccessibleDescription(QStringLiteral("Edit direction"));
    remove->setAccessibleDescription(QStringLiteral("Delete direction"));
    directionButtons->addStretch(1);
    layout->addLayout(directionButtons);
    // Read-only, unlike the surface grids: a direction changes only through the form, which checks
    // it.
    m_directionGrid = MakeGrid(this,
                               "Type,160,0;Antisymmetry,70,0;X,75,1;Y,75,1;Z,75,1;Angle,75,1;Separate angle,75,1;"
                               "Pitch,75,1",
                               QStringLiteral("Symmetry directions"), false);
    m_directionGrid->setMinimumSize(700, 110);
    layout->addWidget(m_directionGrid);

    auto* slide = new QGroupBox(QStringLiteral("Sliding surfaces"), this);
    auto* slideLayout = new QGridLayout(slide);
    const bool slideMotion = SlideMotion();
    m_surfaceGrid = MakeGrid(slide, "No.,50,0;Mat. ID,55,1;No. Div.,55,1;Fitness,60,1",
                             QStringLiteral("Sliding surfaces"), slideMotion);
    m_surfaceGrid->SetColumnKind(1, CTableCtrl::ColumnKind::Integer);
    m_surfaceGrid->SetColumnKind(2, CTableCtrl::ColumnKind::Integer);
    m_surfaceGrid->SetColumnKind(3, CTableCtrl::ColumnKind::Real);
    // The first column holds the running number, which this dialog writes itself.
    m_surfaceGrid->m_firstColumnEditable = 0;
    m_lineGrid = MakeGrid(slide, "SX,60,1;SY,60,1;SZ,60,1;EX,60,1;EY,60,1;EZ,60,1;Mesh No.,60,1",
                          QStringLiteral("Line input of the sliding surfaces"), slideMotion);
    // Columns 0 to 5 are the start and end coordinates, in the order in which accept reads them
    // back.
    for (int c = 0; c < 6; ++c)
        m_lineGrid->SetColumnKind(c, CTableCtrl::ColumnKind::Real);
    m_lineGrid->SetColumnKind(6, CTableCtrl::ColumnKind::Integer);
    m_surfaceGrid->setMinimumSize(240, 100);
    m_lineGrid->setMinimumSize(440, 100);
    slideLayout->addWidget(m_surfaceGrid, 0, 0);
    slideLayout->addWidget(m_lineGrid, 0, 1);
    auto* surfaceButtons = new QHBoxLayout;
    m_addSurface = pagelayout::Button(slide, QStringLiteral("Add"), surfaceButtons);
    m_deleteSurface = pagelayout::Button(slide, QStringLiteral("Delete"), surfaceButtons);
    m_addSurface->setAccessibleDescription(QStringLiteral("Add sliding surface"));
    m_deleteSurface->setAccessibleDescription(QStringLiteral("Delete sliding surface"));
    m_lineInput = new QCheckBox(QStringLiteral("Line input"), slide);
    surfaceButtons->addWidget(m_lineInput);
    surfaceButtons->addStretch(1);
    slideLayout->addLayout(surfaceButtons, 1, 0, 1, 2);
    layout->addWidget(slide);
    layout->addWidget(pagelayout::OkCancel(this));

    // Without sliding motion the surface controls are visible but cannot be used.
    m_lineInput->setEnabled(slideMotion);
    m_addSurface->setEnabled(slideMotion);
    m_deleteSurface->setEnabled(slideMotion);
    m_lineInput->setChecked(m_cyclic.m_lineInput != 0);
    m_type->setCurrentIndex(0);
    // A pitch of 1 lies within the range TakeForm demands, so OK is not held up by a form nobody
    // has touched.
    numberedits::Show(m_pitch, 1.0);
    numberedits::Show(m_angle, 0.0);
    for (QLineEdit* e : m_distance)
        numberedits::Show(e, 0.0);
    // The type signal is not connected yet, so the first state of the fields has to be set by
    // hand.
    EnableForm();
    for (int i = 0; i < static_cast<int>(m_cyclic.m_directions.size()); ++i)
        SetDirectionRow(i, true);
    // Outside sliding motion the grids stay empty while m_slidingSurfaces keeps its entries. Grid
    // rows and list entries therefore match only when SlideMotion is true.
    if (slideMotion)
        for (int i = 0; i < static_cast<int>(m_cyclic.m_slidingSurfaces.size()); ++i)
            FillSurfaceRows(i, true);
    // Hiding the line grid affects the display only; its cells are still checked and stored on OK.
    m_lineGrid->setVisible(m_cyclic.m_lineInput != 0);

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { EnableForm(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddDirection(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEditDirection(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteDirection(); });
    // Connected after the rows are in, so filling the table does not load a direction into the
    // form.
    connect(m_directionGrid, &QTableWidget::currentCellChanged, this, [this](int row) { OnDirectionRow(row); });
    connect(m_lineInput, &QCheckBox::toggled, m_lineGrid, &QWidget::setVisible);
    connect(m_addSurface, &QPushButton::clicked, this, [this] { OnAddSurface(); });
    connect(m_deleteSurface, &QPushButton::clicked, this, [this] { OnDeleteSurface(); });
}

// A missing document counts as no sliding motion, which locks the surface part.
bool CModelCyclicDlg::SlideMotion() const { return m_pDoc && m_pDoc->m_simulation.m_motionType == kSlideMotion; }

// The release of the loaded file decides how the separate angle is treated; without a document the
// current release is assumed.
double CModelCyclicDlg::Release() const
{
    return m_pDoc ? m_pDoc->m_simulation.m_fileRelease : analysis::kCurrentReleaseNumber;
}

// A translation uses neither field of this row, the rotational and claw types use both, and a
// helix uses only the pitch. The one m_pitch field serves as pitch or as separate angle, and its
// caption shows which.
void CModelCyclicDlg::EnableForm()
{
    const int type = m_type->currentIndex() + 1;
    const bool angular = type == CYCLIC_ROTATIONAL || type == CYCLIC_CLAW;
    m_angle->setEnabled(angular);
    m_pitch->setEnabled(type >= CYCLIC_ROTATIONAL);
    m_pitchLabel->setText(type == CYCLIC_HELICAL || type == CYCLIC_TRANSLATIONAL ? QStringLiteral("Pitch (m):")
                                                                                 : QStringLiteral("Separate Angle(deg):"));
    // The accessible name follows the caption, so that the field is not announced as a pitch while
    // it holds an angle.
    controlnames::Name(m_pitch, m_pitchLabel->text());
}

// Reads and checks the whole form. On false some of the outputs may already be written, so callers
// must drop them all. With forDirection false the rules on distance and angle are skipped, and
// what remains is that the fields hold numbers and an enabled pitch is in range.
bool CModelCyclicDlg::TakeForm(int& type, int& anti, double distance[3], double& angle, double& field,
                               bool forDirection)
{
    type = m_type->currentIndex() + 1;
    anti = m_antisymmetry->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        std::optional<double> v = numberedits::Take(m_distance[i]);
        if (!v)
            return false;
        distance[i] = *v;
    }
    // A translation or a helix without a length repeats nothing: the solver cannot use it.
    if (forDirection && (type == CYCLIC_TRANSLATIONAL || type == CYCLIC_HELICAL) && distance[0] == 0.0 &&
        distance[1] == 0.0 && distance[2] == 0.0) {
        // The text names the three fields itself.
        platform::MessageBox("Enter a periodicity distance greater than 0: X, Y and Z cannot all be 0.",
                             platform::MB_ICONEXCLAMATION);
        m_distance[0]->setFocus();
        m_distance[0]->selectAll();
        return false;
    }
    // The angle must be a number even when its field is disabled; the range is checked only for
    // the types that use it.
    std::optional<double> a = numberedits::Take(m_angle);
    if (!a)
        return false;
    // The reader takes an angle above 0 and up to 360 only.
    if (forDirection && (type == CYCLIC_ROTATIONAL || type == CYCLIC_CLAW) &&
        !numberedits::InRange(m_angle, *a, numberedits::Limits{0.0, 360.0, true}))
        return false;
    std::optional<double> p = numberedits::Take(m_pitch);
    if (!p)
        return false;
    // For a translation the field is disabled and any number passes. Otherwise the same bounds
    // apply whether it is captioned as a pitch or as a separate angle.
    if (m_pitch->isEnabled() && !numberedits::InRange(m_pitch, *p, 1e-5, 100.0))
        return false;
    angle = *a;
    field = *p;
    return true;
}

// Shows a direction in the table; cells the type does not use are left blank, though the stored
// values behind them remain. The direction must already be in m_directions.
void CModelCyclicDlg::SetDirectionRow(int row, bool insert)
{
    const MultiCyclic& d = m_cyclic.m_directions[static_cast<size_t>(row)];
    const int type = d.m_type;
    // A type outside 1 to 4 gets an empty label, which avoids reading beyond the array.
    const char* label = type >= 1 && type <= 4 ? CyclicTypeLabels[type - 1] : "";
    if (insert)
        m_directionGrid->InsertItemText(row, label);
    else
        m_directionGrid->SetItem(row, 0, label);
    const bool distance = type == CYCLIC_TRANSLATIONAL || type == CYCLIC_HELICAL;
    const bool angular = type == CYCLIC_ROTATIONAL || type == CYCLIC_CLAW;
    // The separate angle is shown only for exactly 180 degrees and a recent enough release. With
    // 180 and a stored 30, release 11.1 shows 30, whereas an angle of 90 shows 0.
    const bool separate = angular && d.m_angle == 180.0 && sectionio::ReleaseAtLeast(Release(), kSeparateAngleRelease);
    m_directionGrid->SetItem(row, 1, d.m_antisymmetry ? "ON" : "OFF");
    m_directionGrid->SetItem(row, 2, distance ? Num(d.m_distance.m_x).toStdString() : "");
    m_directionGrid->SetItem(row, 3, distance ? Num(d.m_distance.m_y).toStdString() : "");
    m_directionGrid->SetItem(row, 4, distance ? Num(d.m_distance.m_z).toStdString() : "");
    m_directionGrid->SetItem(row, 5, angular ? Num(d.m_angle).toStdString() : "");
    m_directionGrid->SetItem(row, 6, angular ? Num(separate ? d.m_separateAngle : 0.0).toStdString() : "");
    m_directionGrid->SetItem(row, 7, type == CYCLIC_HELICAL ? Num(d.m_pitch).toStdString() : "");
}

// Writes one surface into both grids at the same row number. With insert set, the row must be made
// in both, or the later rows of the two grids would no longer belong together.
void CModelCyclicDlg::FillSurfaceRows(int row, bool insert)
{
    const CModelSlidingSurface& s = m_cyclic.m_slidingSurfaces[static_cast<size_t>(row)];
    if (insert) {
        // Numbers shown to the user start at 1, list indices at 0.
        m_surfaceGrid->InsertItemText(row, std::to_string(row + 1));
        m_lineGrid->InsertItemText(row, Num(s.m_lineStart.m_x).toStdString());
    }
    m_surfaceGrid->SetItem(row, 0, std::to_string(row + 1));
    m_surfaceGrid->SetItemInt(row, 1, s.m_slideMat);
    m_surfaceGrid->SetItemInt(row, 2, s.m_slideNdiv);
    m_surfaceGrid->SetItemDouble(row, 3, s.m_fitness);
    const double line[6] = {s.m_lineStart.m_x, s.m_lineStart.m_y, s.m_lineStart.m_z,
                            s.m_lineEnd.m_x,   s.m_lineEnd.m_y,   s.m_lineEnd.m_z};
    for (int c = 0; c < 6; ++c)
        m_lineGrid->SetItemDouble(row, c, line[c]);
    m_lineGrid->SetItemInt(row, 6, s.m_meshNo);
}

// Loads the chosen direction into the form. The row is -1 when the table has no current cell, and
// the form then keeps its contents.
void CModelCyclicDlg::OnDirectionRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_cyclic.m_directions.size()))
        return;
    const MultiCyclic& d = m_cyclic.m_directions[static_cast<size_t>(row)];
    // An unknown type is shown as the first entry, so storing it with Edit would make it a
    // translation. When the index changes, EnableForm runs and sets the fields for the new type.
    m_type->setCurrentIndex(d.m_type >= 1 && d.m_type <= 4 ? d.m_type - 1 : 0);
    m_antisymmetry->setChecked(d.m_antisymmetry != 0);
    numberedits::Show(m_distance[0], d.m_distance.m_x);
    numberedits::Show(m_distance[1], d.m_distance.m_y);
    numberedits::Show(m_distance[2], d.m_distance.m_z);
    numberedits::Show(m_angle, d.m_angle);
    const bool angular = d.m_type == CYCLIC_ROTATIONAL || d.m_type == CYCLIC_CLAW;
    // One field shows one of two members. StoreDirection gives both the same value, so the choice
    // matters for directions where they differ: with pitch 1 and separate angle 30, a rotational
    // one shows 30 from release 11.1 on and 1 before it.
    numberedits::Show(m_pitch, angular && sectionio::ReleaseAtLeast(Release(), kSeparateAngleRelease)
                                   ? d.m_separateAngle
                                   : d.m_pitch);
}

void CModelCyclicDlg::OnAddDirection()
{
    int type = 1, anti = 0;
    double distance[3], angle = 0, field = 0;
    if (!TakeForm(type, anti, distance, angle, field))
        return;
    // The limit is tested after the form, so a wrong entry is reported before the full list is.
    // Three directions are accepted and a fourth is refused.
    if (m_cyclic.m_nCyclic >= 3) {
        platform::MessageBox("Unable to set cyclic condition more than 3 directions!");
        return;
    }
    MultiCyclic d;
    StoreDirection(d, type, anti, distance, angle, field);
    m_cyclic.m_directions.push_back(d);
    // The count is stored beside the list and must be set after each change of its size, as the
    // limit above relies on it.
    m_cyclic.m_nCyclic = static_cast<int>(m_cyclic.m_directions.size());
    SetDirectionRow(m_cyclic.m_nCyclic - 1, true);
}

// Replaces the chosen direction by the whole form, including its type; the number of directions
// stays the same.
void CModelCyclicDlg::OnEditDirection()
{
    const int row = m_directionGrid->GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_cyclic.m_directions.size()))
        return;
    int type = 1, anti = 0;
    double distance[3], angle = 0, field = 0;
    // A refused form returns before StoreDirection, so the direction keeps its old values in full.
    if (!TakeForm(type, anti, distance, angle, field))
        return;
    StoreDirection(m_cyclic.m_directions[static_cast<size_t>(row)], type, anti, distance, angle, field);
    SetDirectionRow(row, false);
}

void CModelCyclicDlg::OnDeleteDirection()
{
    const int row = m_directionGrid->GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_cyclic.m_directions.size()))
        return;
    // The list is shortened before the table. If removing the table row moves the current cell,
    // OnDirectionRow runs at once and checks its row against the new size.
    m_cyclic.m_directions.erase(m_cyclic.m_directions.begin() + row);
    m_cyclic.m_nCyclic = static_cast<int>(m_cyclic.m_directions.size());
    m_directionGrid->DeleteItem(row);
    if (m_directionGrid->GetItemCount() > 0)
        m_directionGrid->SelectRow(0);
}

// Adds a surface with its default values at the end of the list and of both grids. Rows already
// there are not written again, so cells typed but not yet stored keep their text.
void CModelCyclicDlg::OnAddSurface()
{
    if (!SlideMotion())
        return;
    m_cyclic.m_slidingSurfaces.emplace_back();
    FillSurfaceRows(static_cast<int>(m_cyclic.m_slidingSurfaces.size()) - 1, true);
}

void CModelCyclicDlg::OnDeleteSurface()
{
    if (!SlideMotion())
        return;
    // The last surface cannot be deleted, so a list that has one entry keeps it, whichever row is
    // chosen.
    if (m_cyclic.m_slidingSurfaces.size() <= 1) {
        platform::MessageBox("At least one sliding surface is defined", platform::MB_ICONERROR);
        return;
    }
    const int row = m_surfaceGrid->GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_cyclic.m_slidingSurfaces.size()))
        return;
    // The list and both grids must lose the same row, since accept pairs them by row number alone.
    m_cyclic.m_slidingSurfaces.erase(m_cyclic.m_slidingSurfaces.begin() + row);
    m_surfaceGrid->DeleteItem(row);
    m_lineGrid->DeleteItem(row);
    // Only the running numbers are written again. Filling the rows from m_slidingSurfaces would
    // overwrite edits that are still only in the cells.
    for (int r = 0; r < m_surfaceGrid->GetItemCount(); ++r)
        m_surfaceGrid->SetItem(r, 0, std::to_string(r + 1));
    m_surfaceGrid->SelectRow(0);
}

void CModelCyclicDlg::accept()
{
    // The form is checked as on Add, though OK stores none of it: a refused value is not left
    // in a field of a dialog that closed.
    int type = 1, anti = 0;
    double distance[3], angle = 0, field = 0;
    // The relaxed check lets OK through with a distance of 0, 0, 0 or an angle of 0, which is what
    // the form starts with.
    if (!TakeForm(type, anti, distance, angle, field, false))
        return;
    // Cells still being edited are finished first, otherwise the checks below would see the old
    // contents.
    m_surfaceGrid->EndEdit(true);
    m_lineGrid->EndEdit(true);
    const bool slide = SlideMotion();
    const int rows = static_cast<int>(m_cyclic.m_slidingSurfaces.size());
    // Every cell first: a surface is changed only when all of them are numbers.
    if (slide) {
        for (int r = 0; r < rows; ++r) {
            // The cell readers give an empty optional for text that is not a number, so this test
            // has to pass before the values are dereferenced further down.
            bool ok = m_surfaceGrid->TryGetItemInt(r, 1) && m_surfaceGrid->TryGetItemInt(r, 2) &&
                      m_surfaceGrid->TryGetItemDouble(r, 3) && m_lineGrid->TryGetItemInt(r, 6);
            for (int c = 0; c < 6; ++c)
                ok = ok && m_lineGrid->TryGetItemDouble(r, c);
            if (!ok) {
                platform::MessageBox("Sliding surface " + std::to_string(r + 1) + ": please enter numbers.",
                                     platform::MB_ICONEXCLAMATION);
                // The faulty surface is selected and the dialog stays open; nothing has been
                // stored up to here.
                m_surfaceGrid->SelectRow(r);
                return;
            }
            // The values the solver takes (a file with others is read back with a warning).
            const int mat = *m_surfaceGrid->TryGetItemInt(r, 1), div = *m_surfaceGrid->TryGetItemInt(r, 2);
            const double fitness = *m_surfaceGrid->TryGetItemDouble(r, 3);
            const int meshNo = *m_lineGrid->TryGetItemInt(r, 6);
            // An empty text means the value is accepted; any other text is the message to show.
            // Material 0 and fitness 0.5 are refused, while material 1, fitness 0.49 and mesh
            // number 0 pass. Only the first refused value of a row is reported.
            const std::pair<const char*, std::string> refused[] = {
                {"Mat. ID", mat >= 1 ? "" : numberedits::RangeText({1, 1e300}, true)},
                {"No. Div.", div >= 1 ? "" : numberedits::RangeText({1, 1e300}, true)},
                {"Fitness", fitness >= 0.0 && fitness < 0.5 ? "" : "Enter a number not below 0 and below 0.5."},
                {"Mesh No.", meshNo >= 0 ? "" : numberedits::RangeText({0, 1e300}, true)},
            };
            for (const auto& [caption, range] : refused) {
                if (range.empty())
                    continue;
                platform::MessageBox("Sliding surface " + std::to_string(r + 1) + ", " + caption + ": " + range,
                                     platform::MB_ICONEXCLAMATION);
                m_surfaceGrid->SelectRow(r);
                return;
            }
        }
    }
    // The count is the size of the list and not of the grid, so it is also right without sliding
    // motion, when the grids are empty.
    m_cyclic.m_noSlidingSurfaces = rows;
    m_cyclic.m_lineInput = m_lineInput->isChecked() ? 1 : 0;
    // Without sliding motion the stored surfaces are passed on unchanged, since there are no cells
    // to read.
    if (slide) {
        for (int r = 0; r < rows; ++r) {
            CModelSlidingSurface& s = m_cyclic.m_slidingSurfaces[static_cast<size_t>(r)];
            // Each cell was found to be a number in the loop above and nothing has altered the
            // grids since, so the optionals can be dereferenced without another test.
            s.m_slideMat = *m_surfaceGrid->TryGetItemInt(r, 1);
            s.m_slideNdiv = *m_surfaceGrid->TryGetItemInt(r, 2);
            s.m_fitness = *m_surfaceGrid->TryGetItemDouble(r, 3);
            s.m_lineStart.m_x = *m_lineGrid->TryGetItemDouble(r, 0);
            s.m_lineStart.m_y = *m_lineGrid->TryGetItemDouble(r, 1);
            s.m_lineStart.m_z = *m_lineGrid->TryGetItemDouble(r, 2);
            s.m_lineEnd.m_x = *m_lineGrid->TryGetItemDouble(r, 3);
            s.m_lineEnd.m_y = *m_lineGrid->TryGetItemDouble(r, 4);
            s.m_lineEnd.m_z = *m_lineGrid->TryGetItemDouble(r, 5);
            s.m_meshNo = *m_lineGrid->TryGetItemInt(r, 6);
        }
    }
    // The one place where the model is written, in a single assignment after all checks, so it is
    // either replaced as a whole or not at all.
    m_target = m_cyclic;
    QDialog::accept();
}
