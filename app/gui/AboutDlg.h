/*
 * Declares the About box, whose accessors return the version and release texts on display, and the
 * constants those texts are made from.
 */
#pragma once
// Help > About TOLV.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QString VersionLine() const;
    QString ReleaseLine() const;

private:
    QLabel* m_version = nullptr; // control 1187
    QLabel* m_release = nullptr; // control 1188
};

inline constexpr const char* kTOLVVersion = "2.8.3";
inline constexpr const char* kTOLVReleaseDate = "17 Mar. 2025";
