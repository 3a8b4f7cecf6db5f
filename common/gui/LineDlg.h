#pragma once
// Modal dialogs for a line through two points and for a plane CX x + CY y + CZ z = C. The
// caller sets the members, runs exec(), and on QDialog::Accepted takes the members back.

#include <QDialog>

class QLineEdit;

class CLineDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLineDlg(QWidget* parent = nullptr);

    // Fields <-> members; false (with the box shown) when a field holds no number.
    bool UpdateData(bool save);

    double m_endX = 0, m_endY = 0, m_endZ = 0;
    double m_startX = 0, m_startY = 0, m_startZ = 0;

public slots:
    void accept() override; // refuses a line whose two points are the same

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edits[6]; // start x, y, z, end x, y, z
};

class CPlaneDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPlaneDlg(QWidget* parent = nullptr);

    bool UpdateData(bool save);

    double m_c = 0, m_cx = 0, m_cy = 0, m_cz = 0;

public slots:
    void accept() override; // refuses CX = CY = CZ = 0

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_editCX;
    QLineEdit* m_editCY;
    QLineEdit* m_editCZ;
    QLineEdit* m_editC;
};
