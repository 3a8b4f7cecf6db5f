#pragma once
// The NETWORK input page: the list of network elements with each element's kind, id, nodes and
// values, their order, the region factor, the region-parallel factor and THETA_NETWORK. The
// page and its dialogs (equation lines, switch times, current-voltage tables) edit a copy of the
// network; Apply checks the three values and then stores the whole copy.

#include "common/gui/OverlapPage.h"
#include "sources/Network.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CTOLVDoc;
class CTableCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CExternalConnectionNetworkDlg : public COverlapPage {
    Q_OBJECT
public:
    // Edits equation lines (the V(I) function of an EQ element); true on OK with the new lines.
    // The hand-written function editor unless another is set (an empty one restores it).
    using LineEditor = std::function<bool(QWidget* parent, std::vector<std::string>& lines)>;
    static void SetLineEditor(LineEditor editor);

    CExternalConnectionNetworkDlg(externalCircuitConnection::CExternalConnectionNetwork& network, CTOLVDoc* doc);

    // The kind step (a kind chosen in the list), the selection step (a row of the element list)
    // and the buttons.
    void OnKindChosen(int kind);
    void OnElementSelected(int row);
    void OnNew();
    void OnDelete();
    void OnShift(bool up);

    QListWidget* ElementList() const { return m_elementList; }
    QComboBox* KindList() const { return m_kindList; }
    QLineEdit* Field(int n) const { return m_fields[n]; } // ID, Start, End, Float 1, Float 2, Int 1
    QLabel* FieldLabel(int n) const { return m_labels[n]; }
    QLineEdit* RegionFactorEdit() const { return m_regionFactorEdit; }
    QLineEdit* RegionParallelEdit() const { return m_regionParallelEdit; }
    QLineEdit* ThetaEdit() const { return m_thetaEdit; }

    enum FieldIndex { F_ID = 0, F_START, F_END, F_FLOAT1, F_FLOAT2, F_INT1, F_COUNT };

    externalCircuitConnection::CExternalConnectionNetwork m_work;
    std::vector<std::string> m_workingLines;
    double m_regionFactor = 1.0;
    double m_regionParallel = 1.0;
    double m_theta = 0.5;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void ShowKindFields(int kind);
    void LoadFields(const externalCircuitConnection::CExternalConnectionNetworkElement& element);
    void OnFieldEdited(int field);
    void RefreshRow(int row);
    externalCircuitConnection::CExternalConnectionNetworkElement* Selected();
    bool EditEquationLines(std::vector<std::string>& lines);

    externalCircuitConnection::CExternalConnectionNetwork& m_network;
    CTOLVDoc* m_pDoc;
    QListWidget* m_elementList = nullptr;
    QComboBox* m_kindList = nullptr;
    QLineEdit* m_fields[F_COUNT] = {};
    QLabel* m_labels[F_COUNT] = {};
    QLineEdit* m_regionFactorEdit = nullptr;
    QLineEdit* m_regionParallelEdit = nullptr;
    QLineEdit* m_thetaEdit = nullptr;
    bool m_busy = false;
};

// The switch's CYCLE, PHASE_OP, TIME_ID and on/off times.
class CExternalConnectionNetworkElementSwitchDlg : public QDialog {
    Q_OBJECT
public:
    CExternalConnectionNetworkElementSwitchDlg(externalCircuitConnection::CExternalConnectionNetworkElement& element,
                                               CTOLVDoc* doc, QWidget* parent = nullptr);
    CTableCtrl* Grid() const { return m_grid; }
    QLineEdit* CycleEdit() const { return m_cycle; }
    QComboBox* PhaseList() const { return m_phase; }
    QComboBox* TimeList() const { return m_time; }
    void OnAddRow();
    void OnDeleteRow();

public slots:
    void accept() override;

private:
    externalCircuitConnection::CExternalConnectionNetworkElement& m_element;
    QLineEdit* m_cycle = nullptr;
    QComboBox* m_phase = nullptr;
    QComboBox* m_time = nullptr;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_delete = nullptr;
};

// "Network tables": the current-voltage tables; OK stores them into the network and returns the
// chosen table's id.
class CNetworkTableDlg : public QDialog {
    Q_OBJECT
public:
    CNetworkTableDlg(externalCircuitConnection::CExternalConnectionNetwork& network, int askedId,
                     QWidget* parent = nullptr);
    int ChosenId() const { return m_chosenId; }

    QListWidget* TableList() const { return m_list; }
    QLineEdit* IdEdit() const { return m_idEdit; }
    CTableCtrl* Grid() const { return m_grid; }
    void OnAddTable();
    void OnDeleteTable();
    void OnIdEdited();
    void OnTableSelected(int row);

public slots:
    void accept() override;

private:
    bool StoreGrid();
    void EnableButtons();

    externalCircuitConnection::CExternalConnectionNetwork& m_network;
    std::vector<CTable> m_tables; // edited here, stored by OK
    int m_shown = -1;
    int m_chosenId = 0;
    QListWidget* m_list = nullptr;
    QLineEdit* m_idEdit = nullptr;
    CTableCtrl* m_grid = nullptr;
    QPushButton* m_deleteTable = nullptr;
    QPushButton* m_deleteRow = nullptr;
};
