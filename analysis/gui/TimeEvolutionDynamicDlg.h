#pragma once
// The dynamic motion page: the scalar values of the equation of motion, the list of springs,
// dampers and additional forces, and the law editor of the selected record with the graph of
// the law. The page edits a copy of the definition; Apply checks it whole and stores it.

#include "analysis/TimeEvolutionDynamic.h"
#include "analysis/TimeFunctionPlot.h"
#include "common/gui/OverlapPage.h"

class CTOLVDoc;
class CTableCtrl;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CTimeEvolutionDynamicDlg : public COverlapPage {
    Q_OBJECT
public:
    enum RecordClass { RECORD_NONE = -1, RECORD_SPRING = 0, RECORD_DAMPER = 1, RECORD_FORCE = 2 };

    CTimeEvolutionDynamicDlg(CTOLVDoc* doc, CTimeEvolutionDynamic* dynamic);

    CTableCtrl* RecordList() const { return m_records; }
    CTableCtrl* LawGrid() const { return m_law; }
    QListWidget* LawTypeList() const { return m_lawType; }
    QComboBox* ForceTimeCombo() const { return m_forceTime; }
    // The law fields: 0 lower range (C0), 1 upper range (C1), 2..5 C2..C5.
    QLineEdit* LawEdit(int n) const { return m_lawEdits[n]; }
    QPushButton* UpdateButton() const { return m_update; }
    const std::vector<CPair>& PlotPointsShown() const { return m_points; }
    const CTimeEvolutionDynamic& Working() const { return m_work; }

    void OnAddRecord(int recordClass);
    void OnDeleteRecord();
    void OnClickRecord();
    void OnLawTypeChange();
    void OnAddLawRow();
    void OnDeleteLawRow();
    // Stores the law editor into the selected record of the page's copy; false after a message.
    bool OnUpdate();
    void OnForceTimeChange();

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    RecordClass ClassOfRow(int row, int* index = nullptr) const;
    CTimeEvolution* Record(int row);
    void FillRecordRow(int row, bool insert);
    void ShowRecord(int row);
    void ApplyLayout(RecordClass cls, int type);
    void FillLawGrid(RecordClass cls, int type);
    bool TakeLawFields(bool quiet);
    void PlotLaw();

    CTOLVDoc* m_doc;
    CTimeEvolutionDynamic* m_dynamic;
    CTimeEvolutionDynamic m_work;
    double m_lawValues[6] = {};
    std::vector<CPair> m_points;
    std::string m_xName, m_yName;

    QLineEdit* m_scalarEdits[11] = {};
    QComboBox* m_forceTime = nullptr;
    QButtonGroup* m_forceType = nullptr;
    CTableCtrl* m_records = nullptr;
    QPushButton* m_deleteRecord = nullptr;
    QListWidget* m_lawType = nullptr;
    CTableCtrl* m_law = nullptr;
    QPushButton* m_addLaw = nullptr;
    QPushButton* m_deleteLaw = nullptr;
    QPushButton* m_update = nullptr;
    QLineEdit* m_lawEdits[6] = {};
    QLabel* m_lawLabels[6] = {};
};
