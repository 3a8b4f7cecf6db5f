#pragma once
// The CIRCUIT input page: which field sources take part in the circuit, its power supplies, the
// two region factors, the inductance and resistance modes, and (through three dialogs) the
// external resistances and inductances, the connection matrix and each power supply. The page
// and its dialogs edit a copy of the circuit; Apply checks the copy and then stores it whole.

#include "common/gui/OverlapPage.h"
#include "sources/ExternalConnection.h"

#include <QDialog>

class CTOLVDoc;
class CTableCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CExternalConnectionCircuitDlg : public COverlapPage {
    Q_OBJECT
public:
    CExternalConnectionCircuitDlg(externalCircuitConnection::CExternalConnectionCircuit& circuit, CTOLVDoc* doc);

    void OnAddSupply();
    void OnEditSupply();
    void OnDeleteSupply();
    void OnAddSeries();
    void OnDeleteSeries();
    void OnModeChosen(int position);
    void OnDefineRL();
    void OnConnectivity();

    CTableCtrl* SourceGrid() const { return m_sourceGrid; }
    CTableCtrl* SeriesGrid() const { return m_seriesGrid; }
    CTableCtrl* SupplyGrid() const { return m_supplyGrid; }
    QComboBox* InductanceModeList() const { return m_inductanceMode; }
    QComboBox* ResistanceModeList() const { return m_resistanceMode; }
    QLineEdit* RegionFactorEdit() const { return m_regionFactorEdit; }
    QLineEdit* RegionParallelEdit() const { return m_regionParallelEdit; }
    QPushButton* ConnectivityButton() const { return m_connectivity; }
    QPushButton* DefineRLButton() const { return m_defineRL; }
    // Shown while the connection matrix is locked to the unit one.
    QLabel* UnitConnectionsNote() const { return m_unitNote; }

    // The page's copy of the circuit.
    externalCircuitConnection::CExternalConnectionCircuit m_work;
    double m_regionFactor = 1.0;
    double m_regionParallel = 1.0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnApply() override;

private:
    void FillSupplyRow(int row, bool insert);
    void FillSeriesGrid();
    void EnableButtons();
    std::string SourceName(int seriesNo) const;
    bool RunSupplyDialog(externalCircuitConnection::CExternalConnectionCircuitPowerSource& supply, int id);

    externalCircuitConnection::CExternalConnectionCircuit& m_circuit;
    CTOLVDoc* m_pDoc;
    CTableCtrl* m_sourceGrid = nullptr;
    CTableCtrl* m_seriesGrid = nullptr;
    CTableCtrl* m_supplyGrid = nullptr;
    QPushButton* m_addSeries = nullptr;
    QPushButton* m_deleteSeries = nullptr;
    QPushButton* m_addSupply = nullptr;
    QPushButton* m_deleteSupply = nullptr;
    QPushButton* m_editSupply = nullptr;
    QLineEdit* m_regionFactorEdit = nullptr;
    QLineEdit* m_regionParallelEdit = nullptr;
    QPushButton* m_connectivity = nullptr;
    QComboBox* m_inductanceMode = nullptr;
    QComboBox* m_resistanceMode = nullptr;
    QPushButton* m_defineRL = nullptr;
    QLabel* m_unitNote = nullptr;
};

// "Power source": time evolution, driven type and initial current of one supply.
class CExternalConnectionCircuitPowerSourceDlg : public QDialog {
    Q_OBJECT
public:
    CExternalConnectionCircuitPowerSourceDlg(CTOLVDoc* doc, QWidget* parent = nullptr);
    // Fields from the members; call before exec().
    void Load();

    QComboBox* TimeList() const { return m_timeList; }
    QLineEdit* CurrentEdit() const { return m_currentEdit; }
    QRadioButton* CurrentButton() const { return m_current; }
    QRadioButton* VoltageButton() const { return m_voltage; }

    std::string m_id;
    int m_timeId = 1;
    int m_drivenType = 0; // 0 current, 1 voltage
    double m_initialCurrent = 0.0;

public slots:
    void accept() override;

private:
    void EnableCurrent();

    CTOLVDoc* m_pDoc;
    QLineEdit* m_idEdit = nullptr;
    QLineEdit* m_currentEdit = nullptr;
    QComboBox* m_timeList = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_voltage = nullptr;
};

// "Resistances and inductances": the entries of the two matrices, one list row each.
class CExternalConnectionCircuitConectDlg : public QDialog {
    Q_OBJECT
public:
    CExternalConnectionCircuitConectDlg(externalCircuitConnection::CExternalConnectionCircuit& circuit,
                                        QWidget* parent = nullptr);

    QListWidget* List(int which) const { return m_lists[which]; } // 0 resistances, 1 inductances
    QLineEdit* Edit(int which) const { return m_edits[which]; }
    void OnUpdate(int which);

private:
    QString RowText(int which, int row) const;
    std::vector<double>& Values(int which) const;
    int Mode(int which) const;

    externalCircuitConnection::CExternalConnectionCircuit& m_circuit;
    QListWidget* m_lists[2] = {};
    QLineEdit* m_edits[2] = {};
    QPushButton* m_updates[2] = {};
};

// "Connectivity": the connection matrix, field sources by power sources; OK stores -1, 0 or 1.
// Without external inductances and resistances it shows the unit matrix, locked.
class CExternalConnectionCircuitConectivityDlg : public QDialog {
    Q_OBJECT
public:
    CExternalConnectionCircuitConectivityDlg(externalCircuitConnection::CExternalConnectionCircuit& circuit,
                                             QWidget* parent = nullptr);
    CTableCtrl* Grid() const { return m_grid; }
    bool Locked() const { return m_locked; }

public slots:
    void accept() override;

private:
    externalCircuitConnection::CExternalConnectionCircuit& m_circuit;
    CTableCtrl* m_grid = nullptr;
    bool m_locked = false;
};
