#pragma once
// "New TOLV project": the project folder, the input file name, the mesh file(s) and the
// analysis, model and mesh settings of File > New. Nothing of the document changes here: on
// OK the caller takes Choice().

#include "app/NewProject.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace analysisGUI {

class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewProjectDlg(QWidget* parent = nullptr);

    // The dialog's values; filled on OK.
    const NewProjectChoice& Choice() const { return m_choice; }

    QString m_strProjectPath;
    QString m_strFileName = QStringLiteral("input.vdr");
    QString m_strMeshFile;

public slots:
    void accept() override;

protected:
    // The folder chooser; an empty result is Cancel. Tests replace it.
    virtual std::optional<QString> BrowseFolder(const QString& start);

private:
    void OnProjectPath();
    void OnMeshFile();
    void OnAdditionalMesh();
    void OnMeshCount(int row);
    void OnFormat(int row);
    void ShowFileControls();
    void UpdateOk();
    // The values of the controls as File > New takes them.
    NewProjectChoice Collect() const;

    NewProjectChoice m_choice;
    QLineEdit* m_projectEdit = nullptr;
    QLineEdit* m_fileNameEdit = nullptr;
    QLineEdit* m_meshEdit = nullptr;
    QPushButton* m_meshButton = nullptr;
    QLabel* m_meshLabel = nullptr;
    QListWidget* m_additional = nullptr;
    QPushButton* m_additionalButton = nullptr;
    QLabel* m_additionalLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QComboBox* m_count = nullptr;
    QListWidget* m_analysis = nullptr;
    QListWidget* m_dimension = nullptr;
    QListWidget* m_format = nullptr;
    QCheckBox* m_nonlinear = nullptr;
    QComboBox* m_motion = nullptr;
    QComboBox* m_circuit = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace analysisGUI
