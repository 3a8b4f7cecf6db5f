#pragma once
// Helpers of the page tests: a section written into a string, a grid cell typed in place, and
// an action on the next modal dialog once it is shown.

#include "TextFile.h"
#include "common/gui/TableCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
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

// Runs `act` on the next modal dialog, which must be a `Dialog`.
template <class Dialog = QDialog> void WhenModal(std::function<void(Dialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

} // namespace pagetest
