#pragma once
// The console window of a solver run: the process's output as it arrives. It stays open after
// the run so that the user can read the end; the same text is in the project's log file.

#include <QDialog>

class QPlainTextEdit;

class CSolverConsole : public QDialog {
    Q_OBJECT
public:
    explicit CSolverConsole(QWidget* parent = nullptr);
    void Begin();
    void Append(const QString& text);
    void End(bool started);
    QString Text() const;

private:
    QPlainTextEdit* m_pText;
};
