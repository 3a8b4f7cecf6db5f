#pragma once
// The page of one coordinate system in the item-editor row: its index, Cartesian or
// cylindrical, origin and the local x and z unit vectors. Apply normalises the two vectors and
// refuses axes that give no frame (a zero vector, or x parallel to z) and an index that is
// taken. The global system (entry 0) is shown with every input disabled.

#include "common/Coord.h"
#include "common/gui/OverlapPage.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCoordDlg : public COverlapPage {
    Q_OBJECT
public:
    // Edits entry `index` of `coords` (the document's list), looked up again on every Apply.
    CCoordDlg(std::vector<CCoord>& coords, int index);

    // Called after a successful Apply (the list page refreshes the system's row).
    void SetOnApplied(std::function<void()> onApplied) { m_onApplied = std::move(onApplied); }

    void OnCartesian();
    void OnCylindrical();

    QRadioButton* CartesianButton() const { return m_btnCartesian; }
    QRadioButton* CylindricalButton() const { return m_btnCylindrical; }
    QLineEdit* IdEdit() const { return m_editId; }
    // 0..2 origin X, Y, Z; 3..5 local x; 6..8 local z.
    QLineEdit* ValueEdit(int n) const { return m_edits[n]; }
    QLabel* OriginCaption(int n) const { return m_originCaptions[n]; }

    int m_type = -1;
    double m_exX = 0, m_exY = 0, m_exZ = 0;
    double m_ezX = 0, m_ezY = 0, m_ezZ = 0;
    double m_x0 = 0, m_y0 = 0, m_z0 = 0;
    int m_id = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    bool OnApply() override;

private:
    CCoord* Coord() const;
    void SetOriginCaptions(bool cylindrical);
    void StoreToCoord(CCoord& coord) const;

    std::vector<CCoord>& m_coords;
    int m_index;
    std::function<void()> m_onApplied;
    QRadioButton* m_btnCartesian = nullptr;
    QRadioButton* m_btnCylindrical = nullptr;
    QLineEdit* m_editId = nullptr;
    QLineEdit* m_edits[9] = {};
    QLabel* m_originCaptions[3] = {};
};
