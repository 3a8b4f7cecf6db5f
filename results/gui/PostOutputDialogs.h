/*
 * Declares the five modal dialogs that the output file page opens. Four of them edit the caller's
 * request, or the loop list inside it, directly through a pointer; the page copies the request
 * before such a dialog runs and puts the copy back on Cancel. The iron-loss dialog instead holds
 * plain values, which the page fills in before DoModal and reads back after OK. The pointers
 * handed in are not owned, so the request and the document must outlive the dialog.
 */
#pragma once
// The modal dialogs of the 'output' file page: integration by Biot-Savart, the magnetic-flux
// loops, the total-current surfaces, the nodal-force regions and the iron-loss constants.

#include <QDialog>

#include <vector>

class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace postProcessor {
class CPostOutput;
class CPostOutputLoop;
} // namespace postProcessor

namespace postProcessorGUI {

class CPostOutputIntegralDlg : public QDialog {
    Q_OBJECT
public:
    CPostOutputIntegralDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent = nullptr);
    // Stores everything but the two options; false (after a message) when a value is refused.
    bool OnApply();
    void accept() override;

    QRadioButton* m_symmetry[3][3] = {};
    QLineEdit* m_rotationEdit = nullptr;
    QComboBox* m_pointsCombo = nullptr;
    QCheckBox* m_integOptionCheck = nullptr;
    QCheckBox* m_meshInputCheck = nullptr;
    QListWidget* m_domains = nullptr;
    QListWidget* m_coils = nullptr;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;

private:
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void UpdateButtons();

    postProcessor::CPostOutput* m_pRequest;
    CTOLVDoc* m_pDoc;
};

class CPostOutputLoopDlg : public QDialog {
    Q_OBJECT
public:
    CPostOutputLoopDlg(std::vector<postProcessor::CPostOutputLoop>* loops, int readOption, QWidget* parent = nullptr);
    void accept() override;

    // A copy, because this dialog gets the loop list but not the request that holds the option.
    // The page writes it back to the request only after OK.
    int m_readOption;
    QRadioButton* m_option[3] = {};
    CTableCtrl* m_grid = nullptr;
    QPlainTextEdit* m_nodeEdit = nullptr;
    QLineEdit* m_idEdit = nullptr;
    QLabel* m_idLabel = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_update = nullptr;

    void OnAdd();
    void OnDelete();
    void OnUpdate();

private:
    int SelectedLoop() const;
    void RefreshRow(int row);
    void ShowLoop(int row);
    void UpdateEnabling();
    void OnOption(int option);
    // The node text into the selected loop; false (after the message) when it is refused.
    bool StoreNodeText(bool report);

    // Points at the vector inside the request. It stays valid when Cancel restores the request,
    // since the old contents are assigned into the same object.
    std::vector<postProcessor::CPostOutputLoop>* m_loops;
    bool m_filling = false;
};

class CPostOutputCurrentFluxDlg : public QDialog {
    Q_OBJECT
public:
    CPostOutputCurrentFluxDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent = nullptr);
    void accept() override;

    QCheckBox* m_fileCheck = nullptr;
    CTableCtrl* m_properties = nullptr;
    CTableCtrl* m_surfaces = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;

    void OnAdd();
    void OnDelete();

private:
    postProcessor::CPostOutput* m_pRequest;
};

class CPostOutputNodalForceDlg : public QDialog {
    Q_OBJECT
public:
    CPostOutputNodalForceDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent = nullptr);
    void accept() override;
    // Qt also routes the window's close button through reject, so that does not end the dialog
    // either.
    void reject() override {} // the dialog has no Cancel: Escape does not close it

    QListWidget* m_regions = nullptr;
    QListWidget* m_domains = nullptr;

    void OnNewRegion();
    void OnAddDomain();
    void OnDeleteDomain();
    void OnDeleteRegion();

private:
    void RewriteDomain(int row);
    void RenumberRegions();

    postProcessor::CPostOutput* m_pRequest;
    CTOLVDoc* m_pDoc;
};

class CPostOutputIronLossDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPostOutputIronLossDlg(QWidget* parent = nullptr);
    int DoModal();
    void accept() override;

    // The page sets these four values before DoModal and copies them to the request only when the
    // result counts as OK, so Cancel needs no restoring.
    double m_frequency = 0.0;
    double m_alpha = 0.0;
    double m_beta = 0.0;
    double m_gamma = 0.0;
    QLineEdit* m_edits[4] = {};
};

} // namespace postProcessorGUI
