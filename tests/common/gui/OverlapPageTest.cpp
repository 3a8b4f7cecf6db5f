// The page base: the Apply rule every page follows, exact numbers, and a closing page that
// commits nothing.

#include "common/gui/OverlapPage.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The data the page edits. The defaults are what the tests expect to see on a freshly opened page,
// and a test that expects a refused or cancelled change compares against them. The value has 16
// significant digits, so a formatter that kept fewer would change it on the way through the edit
// box.
struct Model {
    double value = 7957.747154594767;
    int flag = 1;
    int choice = 2;
    int count = 5;
};

// A page as the program's pages are written: controls built in OnInitDialog, values moved in
// DoDataExchange, a refusal of its own in OnApply.
class SamplePage : public COverlapPage {
public:
    explicit SamplePage(Model* model) : m_model(model) {}

    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    QComboBox* combo = nullptr;
    QSpinBox* spin = nullptr;
    QTableWidget* grid = nullptr;
    QPushButton* apply = nullptr;
    int applyCalls = 0;
    bool refuseNegative = true;

protected:
    // The control pointers are null until this runs, so a test may use them only after Create.
    bool OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        check = new QCheckBox("Flag", this);
        combo = new QComboBox(this);
        combo->addItems({"a", "b", "c"});
        spin = new QSpinBox(this);
        grid = new QTableWidget(2, 2, this);
        apply = new QPushButton("Apply", this);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, check, combo, spin, grid, apply})
            layout->addWidget(w);
        // Filling the grid while the page opens is no change.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 2 + c)));
        SetApplyButton(apply);
        WatchChanges(this);
        // Called last, because the values shown at opening are moved by DoDataExchange, which uses
        // the controls built above.
        return COverlapPage::OnInitDialog();
    }

    // The chain stops at the first helper that refuses. On saving, the number lands in m_value and
    // waits there for OnApply to accept it, while the check box, combo and spin box write straight
    // into the model. A text that is no number therefore leaves the whole model as it was.
    bool DoDataExchange(bool save) override {
        return ExchangeDouble(save, edit, m_value) && ExchangeCheck(save, check, m_model->flag) &&
               ExchangeCombo(save, combo, m_model->choice) && ExchangeSpin(save);
    }

    bool OnApply() override {
        ++applyCalls;
        // UpdateData(true) runs DoDataExchange in the saving direction. It fails when a field
        // cannot be read, and by then the user has been told why.
        if (!UpdateData(true))
            return false;
        // A refusal of the page's own: the number was readable, so no helper has shown a message,
        // and Apply still has to report failure. With -3 typed, m_value is -3 and the model keeps
        // its 7957.747154594767.
        if (refuseNegative && m_value < 0)
            return false;
        m_model->value = m_value;
        // Shows the stored values again, so the box holds the normal form of what was typed. This
        // rewrites controls that are being watched, and it must not count as a new change.
        UpdateData(false);
        return true;
    }

private:
    // Returns true in both directions so that it can end the && chain: a spin box holds a number
    // within its range, so there is no text to refuse.
    bool ExchangeSpin(bool save) {
        if (save)
            m_model->count = spin->value();
        else
            spin->setValue(m_model->count);
        return true;
    }

    Model* m_model;
    // Members are initialised in the order they are declared, so m_model has to stay above this
    // line; the other way round, this would read through a pointer not yet set.
    double m_value = m_model->value;
};

// The returned pointer owns the page. The calls here pass no parent, which makes it the only
// owner; with a parent, the page would have to be destroyed first, since a parent widget deletes
// its children as well.
std::unique_ptr<SamplePage> Open(Model& model, QWidget* parent = nullptr) {
    auto page = std::make_unique<SamplePage>(&model);
    page->Create(parent);
    return page;
}

} // namespace

class OverlapPageTest : public QObject {
    Q_OBJECT
private slots:
    void applyIsDisabledAtOpenAndShowsExactValues() {
        Model model;
        auto page = Open(model);
        QVERIFY(!page->apply->isEnabled());
        QVERIFY(!page->IsModified());
        QCOMPARE(page->edit->text(), QString("7957.747154594767"));
        QVERIFY(page->check->isChecked());
        QCOMPARE(page->combo->currentIndex(), 2);
        QCOMPARE(page->spin->value(), 5);
    }

    void everyKindOfChangeEnablesApply_data() {
        // The number selects the case in the switch of the test below, so a new row needs a case
        // with the same number.
        QTest::addColumn<int>("which");
        QTest::newRow("typed text") << 0;
        QTest::newRow("check") << 1;
        QTest::newRow("combo") << 2;
        QTest::newRow("spin box") << 3;
        QTest::newRow("grid cell") << 4;
        QTest::newRow("grid row added") << 5;
        QTest::newRow("grid row deleted") << 6;
    }
    void everyKindOfChangeEnablesApply() {
        QFETCH(int, which);
        Model model;
        auto page = Open(model);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        switch (which) {
        case 0:
            page->edit->setFocus();
            // Puts the cursor behind the last digit with nothing selected, so the typed 1 is added
            // to the text instead of replacing it.
            page->edit->end(false);
            QTest::keyClicks(page->edit, "1");
            break;
        // A check box reacts to clicks on its box and label only. The layout may stretch it far
        // wider than that, so the click goes near the left edge rather than to the centre.
        case 1: QTest::mouseClick(page->check, Qt::LeftButton, {}, QPoint(4, page->check->height() / 2)); break;
        case 2: page->combo->setCurrentIndex(0); break;
        case 3: page->spin->setValue(9); break;
        case 4: page->grid->item(1, 1)->setText("8.5"); break;
        // Adding or removing a row makes the table widget emit no itemChanged, so these two cases
        // need the page to watch the rows themselves, not only the cell texts.
        case 5: page->grid->insertRow(2); break;
        case 6: page->grid->removeRow(0); break;
        }
        QVERIFY(page->IsModified());
        QVERIFY(page->apply->isEnabled());
    }

    // The wheel over a page in a scrolling panel: over a combo or spin box without the focus it
    // scrolls the panel and changes nothing; once the control has the focus it turns it, and
    // that is a change like any other.
    void wheelScrollsThePageUntilAControlHasTheFocus_data() {
        QTest::addColumn<bool>("combo");
        QTest::newRow("combo box") << true;
        QTest::newRow("spin box") << false;
    }
    void wheelScrollsThePageUntilAControlHasTheFocus() {
        QFETCH(bool, combo);
        Model model;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* area = new QScrollArea(&window);
        area->setWidgetResizable(true);
        layout->addWidget(area);
        auto* page = new SamplePage(&model);
        page->Create(nullptr);
        // Much taller than the 200 pixel window, so the panel has something to scroll.
        page->setMinimumHeight(1500);
        area->setWidget(page);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* control = combo ? static_cast<QWidget*>(page->combo) : page->spin;
        area->ensureWidgetVisible(control, 0, 0);
        const int scrolled = area->verticalScrollBar()->value();
        // Combo and spin boxes have the wheel focus policy by default, and with it the first notch
        // would give them the focus and then turn them.
        QVERIFY(control->focusPolicy() != Qt::WheelFocus);
        auto value = [&] { return combo ? page->combo->currentIndex() : page->spin->value(); };
        const int before = value();
        auto wheel = [&](int notches) {
            const QPoint at = control->rect().center();
            // One notch of a wheel is 120 units; a negative number turns it towards the user,
            // which scrolls down.
            QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &event);
        };
        wheel(-3);
        QCOMPARE(value(), before);
        QVERIFY(!control->hasFocus());
        QVERIFY(area->verticalScrollBar()->value() > scrolled);
        QVERIFY(!page->IsModified() && !page->apply->isEnabled());

        // Made active without a window manager's help: the tests share one display.
        QApplication::setActiveWindow(&window);
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        // The direction has to leave room for a step: the combo stands on its last entry, 2, and
        // goes up to 1, while the spin box goes down from 5 to 4.
        wheel(combo ? 1 : -1);
        QVERIFY(value() != before);
        QVERIFY(page->IsModified() && page->apply->isEnabled());
    }

    void successfulApplyWritesBackAndDisables() {
        Model model;
        auto page = Open(model);
        // Setting the text from code emits textChanged but not textEdited, so this also shows that
        // the page notices changes that were not typed.
        page->edit->setText("0.1");
        page->check->setChecked(false);
        QVERIFY(page->apply->isEnabled());
        QTest::mouseClick(page->apply, Qt::LeftButton);
        QCOMPARE(page->applyCalls, 1);
        QCOMPARE(model.value, 0.1);
        QCOMPARE(model.flag, 0);
        QVERIFY(!page->apply->isEnabled());
        // Showing the written values again (as OnApply did) is no change.
        QVERIFY(!page->IsModified());
    }

    void applyWithoutEditingKeepsTheValueExact() {
        Model model;
        auto page = Open(model);
        // Marks the page changed without touching a field, so the value stored is the one read
        // back from the displayed text.
        page->SetModified();
        QVERIFY(page->Apply());
        QCOMPARE(model.value, 7957.747154594767);
    }

    void failedApplyKeepsApplyEnabled_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma decimal") << "1,5" << "Enter a number.";
        QTest::newRow("empty") << "" << "Enter a number.";
        // This text is a number, so the refusal comes from OnApply and no message is expected.
        QTest::newRow("page refuses") << "-3" << "";
    }
    void failedApplyKeepsApplyEnabled() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        platform::RecordingPlatform rec;
        Model model;
        auto page = Open(model);
        page->edit->setText(text);
        QVERIFY(!page->Apply());
        QCOMPARE(model.value, 7957.747154594767);
        QVERIFY(page->apply->isEnabled());
        QCOMPARE(QString::fromStdString(rec.LastText()), message);
        // Mended, the next Apply goes through.
        page->edit->setText("2");
        QVERIFY(page->Apply());
        QVERIFY(!page->apply->isEnabled());
        QCOMPARE(model.value, 2.0);
    }

    void closingPageCommitsNothing() {
        Model model;
        QWidget panel;
        panel.resize(400, 400);
        auto* page = new SamplePage(&model);
        page->Create(&panel);
        // A page that commits as a field's editing ends.
        QObject::connect(page->edit, &QLineEdit::editingFinished, page, [page] { page->Apply(); });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        page->edit->setFocus();
        QTest::keyClicks(page->edit, "99");
        QPointer<SamplePage> guard(page);
        page->PrepareClose();
        // Deleting the page takes it out of the panel's children, so the panel does not delete it
        // a second time at the end of the test.
        delete page;
        QVERIFY(!guard);
        QCOMPARE(model.value, 7957.747154594767);
    }

    void moveToKeepsTheSize() {
        Model model;
        QWidget panel;
        panel.resize(600, 600);
        auto* page = new SamplePage(&model);
        page->Create(&panel);
        page->resize(300, 200);
        page->MoveTo(QPoint(10, 20));
        QCOMPARE(page->geometry(), QRect(10, 20, 300, 200));
    }

    void shortestNumberForms() {
        QCOMPARE(COverlapPage::FormatNumber(0.1), QString("0.1"));
        QCOMPARE(COverlapPage::FormatNumber(1e-300), QString("1e-300"));
        QCOMPARE(COverlapPage::FormatNumber(-2.0), QString("-2"));
        // The digits of a third are not spelled out; what counts is that the text reads back as
        // the same number.
        QCOMPARE(COverlapPage::FormatNumber(1.0 / 3.0).toDouble(), 1.0 / 3.0);
        // A float keeps its own shortest form instead of the digits of its widening to double.
        QCOMPARE(COverlapPage::FormatNumber(0.1f), QString("0.1"));
        // The exponent has at least two digits, hence 1e-07 and not 1e-7.
        QCOMPARE(COverlapPage::FormatNumber(1e-7f), QString("1e-07"));
        QCOMPARE(COverlapPage::FormatNumber(1.0f / 3.0f).toFloat(), 1.0f / 3.0f);
        QCOMPARE(COverlapPage::FormatNumber(7), QString("7"));
        QCOMPARE(QString::fromStdString(CTableCtrl::FormatNumber(0.1f)), QString("0.1"));
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(OverlapPageTest)
#include "OverlapPageTest.moc"
