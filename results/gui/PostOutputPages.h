#pragma once
// The pages of the output request: "Post files" (the post format, the materials whose results
// are written, the result files and their variants) and Result "output" file (what the
// solver's 'output' file reports, with the dialogs of the list-like parts). Apply writes the
// page into the request; All, None and the dialogs act at once.

#include "common/gui/OverlapPage.h"

class CTOLVDoc;
class CTableCtrl;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace postProcessor {
class CPostOutput;
}

namespace postProcessorGUI {

class CPostDataCreateSelectionDlg : public COverlapPage {
    Q_OBJECT
public:
    CPostDataCreateSelectionDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent = nullptr);

    CTableCtrl* MaterialGrid() const { return m_grid; }
    QListWidget* FilesList() const { return m_files; }
    QListWidget* DetailsList() const { return m_details; }
    QListWidget* MiscList() const { return m_misc; }
    QComboBox* FormatCombo() const { return m_format; }
    QPushButton* ApplyPushButton() const { return m_apply; }
    void OnAllNone(bool all);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    postProcessor::CPostOutput* m_pRequest;
    CTOLVDoc* m_pDoc;
    CTableCtrl* m_grid = nullptr;
    QListWidget* m_files = nullptr;
    QListWidget* m_details = nullptr;
    QListWidget* m_misc = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_apply = nullptr;
};

class CPostOutputOutputFileDlg : public COverlapPage {
    Q_OBJECT
public:
    enum Check { Mesh, VectorA, ScalarV, Joule, Energy, Integral, Flux, Currents, NodalForce, Lorentz, CheckCount };
    CPostOutputOutputFileDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent = nullptr);

    QCheckBox* CheckBox(Check c) const { return m_checks[c]; }
    QComboBox* IronLossCombo() const { return m_ironLoss; }
    QPushButton* DefineButton(Check c) const;
    QPushButton* IronLossButton() const { return m_ironLossButton; }
    QPushButton* ApplyPushButton() const { return m_apply; }

    // The buttons' dialogs, modal.
    void OnDefineIntegration();
    void OnDefineLoops();
    void OnDefineSurfaces();
    void OnDefineDomains();
    void OnIronLoss();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    // Runs a dialog that edits the request, and the materials' and coils' output flags, in place:
    // Cancel puts back what it changed. True for OK.
    bool RunRequestDialog(QDialog& dialog);

    postProcessor::CPostOutput* m_pRequest;
    CTOLVDoc* m_pDoc;
    QCheckBox* m_checks[CheckCount] = {};
    QComboBox* m_ironLoss = nullptr;
    QPushButton* m_define[4] = {}; // integration, loops, surfaces, domains
    QPushButton* m_ironLossButton = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace postProcessorGUI
