/*
 * Builds the New project dialog and turns its controls into a NewProjectChoice that the caller
 * reads after OK. The path handlers store what the user picks in the path strings and in
 * m_choice.meshFiles, and the other settings stay in their widgets until Collect() gathers
 * everything into a copy. Changes to the paths, file name, mesh count, motion or format end in
 * UpdateOk(), which puts that copy through NewProjectOkAllowed() to switch the OK button.
 * ShowFileControls() keeps the mesh rows in step with format and motion. accept() repeats the test
 * and only then stores the copy in m_choice.
 */
#include "analysis/gui/NewProjectDlg.h"

#include "analysis/AnalysisSimulation.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PathDialog.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace analysisGUI {

namespace {

// A position in the list of formats built in the constructor, not a format code. It has to move
// with the PRELK entry if rows are inserted before it or reordered.
constexpr int kUnsupportedFormatRow = 4;

// The parent owns the list, so nothing here deletes it. The list starts with no current row; the
// constructor selects one later.
QListWidget* MakeList(QWidget* parent, const char* name, const QStringList& rows) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(rows);
    return list;
}

// The parent owns the combo as well. Adding entries to an empty combo makes the first one current,
// so currentIndex() is 0 until the constructor sets another.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& rows) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(rows);
    return combo;
}

} // namespace

// Creates the controls row by row, then sets the opening values, and connects the signals last.
// With that order the opening values do not run the handlers, some of which use several controls
// at once, so the visibility and the OK state are set by hand at the end.
CNewProjectDlg::CNewProjectDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New TOLV project"));
    auto* grid = new QGridLayout(this);
    // The grid line being filled; the last widget of each line advances it with row++.
    int row = 0;

    m_projectEdit = new QLineEdit(this);
    m_projectEdit->setObjectName("projectPath");
    // Read-only because Collect() reads m_strProjectPath and not this field: text typed here would
    // never reach the choice. The mesh file field follows the same rule.
    m_projectEdit->setReadOnly(true);
    auto* projectButton = new QPushButton(QStringLiteral("..."), this);
    projectButton->setObjectName("projectPathButton");
    projectButton->setAccessibleName(QStringLiteral("Browse for the project path"));
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Project path:"), m_projectEdit, this), row, 0);
    grid->addWidget(m_projectEdit, row, 1);
    grid->addWidget(projectButton, row++, 2);

    m_fileNameEdit = new QLineEdit(m_strFileName, this);
    m_fileNameEdit->setObjectName("fileName");
    grid->addWidget(controlnames::NewCaption(QStringLiteral("File name:"), m_fileNameEdit, this), row, 0);
    grid->addWidget(m_fileNameEdit, row++, 1);

    m_meshEdit = new QLineEdit(this);
    m_meshLabel = controlnames::NewCaption(QStringLiteral("Mesh file name:"), m_meshEdit, this);
    m_meshEdit->setObjectName("meshFile");
    m_meshEdit->setReadOnly(true);
    m_meshButton = new QPushButton(QStringLiteral("..."), this);
    m_meshButton->setObjectName("meshFileButton");
    m_meshButton->setAccessibleName(QStringLiteral("Browse for the mesh file"));
    grid->addWidget(m_meshLabel, row, 0);
    grid->addWidget(m_meshEdit, row, 1);
    grid->addWidget(m_meshButton, row++, 2);

    m_additional = new QListWidget(this);
    m_additionalLabel = controlnames::NewCaption(QStringLiteral("Additional mesh file(s):"), m_additional, this);
    m_additional->setObjectName("additionalMeshes");
    m_additionalButton = new QPushButton(QStringLiteral("..."), this);
    m_additionalButton->setObjectName("additionalMeshButton");
    m_additionalButton->setAccessibleName(QStringLiteral("Browse for an additional mesh file"));
    grid->addWidget(m_additionalLabel, row, 0);
    grid->addWidget(m_additional, row, 1);
    grid->addWidget(m_additionalButton, row++, 2);

    // The entries count all meshes, the main one included, so index 0 means 2 meshes and one
    // additional file.
    m_count = MakeCombo(this, "meshCount", {"2", "3", "4"});
    m_countLabel = controlnames::NewCaption(QStringLiteral("No. meshes:"), m_count, this);
    grid->addWidget(m_countLabel, row, 0);
    grid->addWidget(m_count, row++, 1);

    m_analysis = MakeList(this, "analysisType",
                          {"Magnetostatic", "AC", "Transient", "Steady-State", "Electrostatic",
                           "Stationary current flow"});
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Analysis type:"), m_analysis, this), row, 0);
    grid->addWidget(m_analysis, row++, 1);
    m_dimension = MakeList(this, "modelDimension",
                           {"0. 3D", "1. 2D Z-invariant", "2. 2D Axisymmetric",
                            "3. 3D Axisym. from 360 rot.", "4. 3D from 2D Expansion"});
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Model dimension and type:"), m_dimension, this), row, 0);
    grid->addWidget(m_dimension, row++, 1);
    // The numbers in the texts are not the row numbers: "12. NUBRA_CSV" is row 7. Collect()
    // therefore translates the row with MeshFormatOfRow() and does not use it directly.
    m_format = MakeList(this, "meshFormat",
                        {"0. Block mesh", "1. I-DEAS Universal (*.unv)", "2. NUBRA", "3. MSC.NASTRAN (*.nas)",
                         "4. PRELK (*.prk) - not supported", "5. FEMAP Neutral (*.neu)", "6. VINTA (*.vtn)",
                         "12. NUBRA_CSV"});
    // There is no reader for it: the row is shown but cannot be chosen.
    m_format->item(kUnsupportedFormatRow)->setFlags(Qt::NoItemFlags);
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Input mesh file format:"), m_format, this), row, 0);
    grid->addWidget(m_format, row++, 1);

    m_nonlinear = new QCheckBox(QStringLiteral("                               Nonlinear "), this);
    m_nonlinear->setObjectName("nonlinear");
    controlnames::Name(m_nonlinear, m_nonlinear->text());
    grid->addWidget(m_nonlinear, row++, 1);
    m_motion = MakeCombo(this, "motion", {"0. No motion", "1. Source mov.", "2. Slide", "3. Mesh deform."});
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Motion:"), m_motion, this), row, 0);
    grid->addWidget(m_motion, row++, 1);
    m_circuit = MakeCombo(this, "circuit", {"None", "CIRCUIT input", "NETWORK input"});
    grid->addWidget(controlnames::NewCaption(QStringLiteral("Circuit connexion:"), m_circuit, this), row, 0);
    grid->addWidget(m_circuit, row++, 1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(m_buttons, row++, 0, 1, 3);

    // Opening values.
    m_additional->addItem(QString());
    // One empty row is there to be filled, matching the opening count of 2 meshes.
    // OnAdditionalMesh() needs a current row, as it puts the chosen path into that one.
    m_additional->setCurrentRow(0);
    m_count->setCurrentIndex(0);
    m_nonlinear->setChecked(m_choice.nonLinear != 0);
    m_dimension->setCurrentRow(1);
    m_format->setCurrentRow(5);
    // Analysis type and motion are used as row numbers in both directions, here and in Collect(),
    // so the order of those lists must follow the values of the choice.
    m_analysis->setCurrentRow(m_choice.analysisType);
    m_motion->setCurrentIndex(m_choice.motionType);
    m_circuit->setCurrentIndex(analysis::EXTERNAL_CIRCUIT);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &CNewProjectDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(projectButton, &QPushButton::clicked, this, &CNewProjectDlg::OnProjectPath);
    connect(m_meshButton, &QPushButton::clicked, this, &CNewProjectDlg::OnMeshFile);
    connect(m_additionalButton, &QPushButton::clicked, this, &CNewProjectDlg::OnAdditionalMesh);
    // Every edit is copied to the member at once, because Collect() takes the file name from there
    // and UpdateOk() has to judge the new text.
    connect(m_fileNameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_strFileName = text;
        UpdateOk();
    });
    connect(m_count, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnMeshCount);
    connect(m_motion, &QComboBox::currentIndexChanged, this, [this] {
        ShowFileControls();
        UpdateOk();
    });
    connect(m_format, &QListWidget::currentRowChanged, this, &CNewProjectDlg::OnFormat);

    // The format and motion were set before their signals were connected, so the matching rows are
    // shown or hidden here.
    ShowFileControls();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Runs the folder dialog modally. Any result other than 1 counts as Cancel and gives nullopt,
// which keeps it apart from a path that was accepted.
std::optional<QString> CNewProjectDlg::BrowseFolder(const QString& start) {
    CPathDialog dlg(QString(), QStringLiteral("Select the path for the project"), start, this);
    dlg.setWindowTitle(QStringLiteral("Folder:"));
    if (dlg.DoModal() != 1)
        return std::nullopt;
    return dlg.GetPathName();
}

// Starts from the folder remembered in the profile. Cancel leaves the member, the field and the
// profile as they were; a chosen folder goes to all three.
void CNewProjectDlg::OnProjectPath() {
    const QString start = QString::fromStdString(platform::Profile().GetString("Files", "project", ""));
    const std::optional<QString> folder = BrowseFolder(start);
    if (!folder)
        return;
    m_strProjectPath = *folder;
    m_projectEdit->setText(*folder);
    platform::Profile().WriteString("Files", "project", folder->toStdString());
    UpdateOk();
}

// Picks the main mesh file. Without a file dialog service or on Cancel nothing changes. Only a
// path that names an existing regular file is kept and remembered in the profile.
void CNewProjectDlg::OnMeshFile() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return;
    platform::FileDialogRequest request;
    request.title = "Select Mesh file";
    request.filters = {{"All files (*.*)", {"*"}}};
    request.initialPath = platform::Profile().GetString("Files", "mesh", "");
    request.mustExist = false; // a missing file gets its own message
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;
    // The request lets a missing name through, so existence is tested here; isFile() also turns
    // down a folder.
    if (!QFileInfo(QString::fromStdString(*path)).isFile()) {
        platform::MessageBox("Mesh file not existent.", platform::MB_ICONERROR);
        // Member and field are cleared together so that the dialog does not show one path while
        // Collect() returns another.
        m_strMeshFile.clear();
        m_meshEdit->clear();
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    m_strMeshFile = QString::fromStdString(*path);
    m_meshEdit->setText(m_strMeshFile);
    platform::Profile().WriteString("Files", "mesh", *path);
    UpdateOk();
}

// Fills the current row of the additional list. The same row number indexes m_choice.meshFiles, so
// row 0 holds the second mesh of the project and row 1 the third.
void CNewProjectDlg::OnAdditionalMesh() {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    const int row = m_additional->currentRow();
    // The row is -1 when nothing is selected, and it must also lie inside meshFiles, since it is
    // used below as an index without another test.
    if (!dialogs || row < 0 || row >= int(m_choice.meshFiles.size()))
        return;
    platform::FileDialogRequest request;
    request.title = "Select 2nd Mesh file";
    request.filters = {{"All files (*.*)", {"*"}}};
    request.initialPath = platform::Profile().GetString("Files", "mesh2", "");
    request.mustExist = false;
    const std::optional<std::string> path = dialogs->OpenFile(request);
    if (!path)
        return;
    if (!QFileInfo(QString::fromStdString(*path)).isFile()) {
        platform::MessageBox("Mesh file not existent.", platform::MB_ICONERROR);
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    m_additional->item(row)->setText(QString::fromStdString(*path));
    m_additional->setCurrentRow(row);
    // Unlike the other settings, these paths are written to m_choice straight away. Collect()
    // starts from a copy of m_choice and carries them along.
    m_choice.meshFiles[row] = *path;
    platform::Profile().WriteString("Files", "mesh2", *path);
    UpdateOk();
}

// Rebuilds the list with one row for each mesh beyond the first. The index of the count is one
// less than the number of rows: index 2 is "4" meshes, so i runs from 0 to 2 and adds three rows.
// The last row becomes current.
void CNewProjectDlg::OnMeshCount(int row) {
    m_additional->clear();
    for (int i = 0; i <= row; ++i)
        m_additional->addItem(QString());
    m_additional->setCurrentRow(row);
    UpdateOk();
}

// Row 0 is the block mesh, which is set to no motion and the 3D model. The other formats leave
// both settings alone.
void CNewProjectDlg::OnFormat(int row) {
    if (row == 0) {
        // If this changes the index, the motion handler runs at once and updates visibility and
        // OK. The calls below are still needed for when the index was already "no motion" or
        // another format was chosen.
        m_motion->setCurrentIndex(analysis::MOTION_NONE);
        m_dimension->setCurrentRow(0);
    }
    ShowFileControls();
    UpdateOk();
}

// A block mesh takes no mesh file, so all file rows are hidden. The additional files need a format
// with files and the slide motion as well; for example, FEMAP with "1. Source mov." shows only the
// main mesh row.
void CNewProjectDlg::ShowFileControls() {
    const bool meshFiles = m_format->currentRow() != 0;
    const bool additional = meshFiles && m_motion->currentIndex() == analysis::MOTION_SLIDE;
    // The casts give the braced list a single element type; with mixed widget pointers the loop
    // would not compile.
    for (QWidget* w : {static_cast<QWidget*>(m_meshButton), static_cast<QWidget*>(m_meshEdit),
                       static_cast<QWidget*>(m_meshLabel)})
        w->setVisible(meshFiles);
    for (QWidget* w : {static_cast<QWidget*>(m_additionalButton), static_cast<QWidget*>(m_additional),
                       static_cast<QWidget*>(m_additionalLabel), static_cast<QWidget*>(m_countLabel),
                       static_cast<QWidget*>(m_count)})
        w->setVisible(additional);
}

// Returns the present state without changing the dialog, so UpdateOk() can call it after each
// edit. Starting from m_choice keeps fields that have no control here.
NewProjectChoice CNewProjectDlg::Collect() const {
    NewProjectChoice c = m_choice;
    c.analysisType = m_analysis->currentRow();
    c.motionType = m_motion->currentIndex();
    c.externalConnection = m_circuit->currentIndex();
    c.nonLinear = m_nonlinear->isChecked() ? 1 : 0;
    c.geometryKind = m_dimension->currentRow();
    c.inputMeshFile = MeshFormatOfRow(m_format->currentRow());
    // Takes the motion along with the count, because the count combo keeps its index while it is
    // hidden.
    c.noMeshes = NewProjectMeshCount(c.motionType, m_count->currentIndex());
    c.projectPath = m_strProjectPath.toStdString();
    c.fileName = m_strFileName.toStdString();
    c.meshFile = m_strMeshFile.toStdString();
    return c;
}

void CNewProjectDlg::UpdateOk() {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(NewProjectOkAllowed(Collect()));
}

// Tests again because accept() can be called without the OK button. A refusal leaves the dialog
// open.
void CNewProjectDlg::accept() {
    const NewProjectChoice c = Collect();
    if (!NewProjectOkAllowed(c))
        return;
    // Stored before the base class closes the dialog, so Choice() is complete when the caller gets
    // control back.
    m_choice = c;
    QDialog::accept();
}

} // namespace analysisGUI
