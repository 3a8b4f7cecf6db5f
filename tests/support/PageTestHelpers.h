#pragma once
// Helpers of the page tests: a section written into a string, a grid cell typed in place, an
// action on the next modal dialog once it is shown, and the first panel showing the program's
// pages.

#include "TextFile.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>

namespace pagetest {

inline std::string Written(const std::function<void(std::FILE*)>& write) {
    testsupport::FilePtr f(std::tmpfile());
    write(f.get());
    std::fflush(f.get());
    return testsupport::StreamText(f.get());
}

inline void EditCell(CTableCtrl* grid, int row, int column, const QString& text) {
    QVERIFY(grid->StartEdit(row, column));
    grid->GetEditControl()->setText(text);
    grid->EndEdit(true);
}

// Runs `act` on the next modal dialog, which must be a `Dialog`, and closes it where `act` left
// it open, so that a check that failed inside `act` fails the test at once instead of leaving
// it waiting for the dialog.
template <class Dialog = QDialog> void WhenModal(std::function<void(Dialog*)> act) {
    QTimer::singleShot(0, [act] {
        QPointer<Dialog> dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the dialog expected is not shown");
        act(dialog);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

// A document after File > New and its first panel, shown, with the program's pages registered;
// `Views` takes the calls the document makes to its views.
template <class Views> struct PanelFixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Views views;
    CPanelView panel{&doc};

    PanelFixture() {
        RegisterPanelPages();
        doc.SetViews(&views);
        doc.OnNewDocument();
        panel.resize(500, 600);
        panel.show();
    }
    ~PanelFixture() { doc.SetViews(nullptr); }
    PanelFixture(const PanelFixture&) = delete;
    PanelFixture& operator=(const PanelFixture&) = delete;

    // The page of `kind`, or null where the panel shows none or another class.
    template <class Page> Page* Show(int kind) {
        panel.ShowPanel(kind);
        return dynamic_cast<Page*>(panel.Page());
    }
};

} // namespace pagetest
