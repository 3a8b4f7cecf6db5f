// A refused value in a window with more than one field names its field, whichever exchange
// helper refused it: the user reads which field to mend. Alone in its window, a field needs no
// name; a caption that repeats is told apart by its group.

#include "common/gui/ControlNames.h"
#include "common/gui/FieldExchange.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/PageFields.h"
#include "platform/RecordingPlatform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// A page whose window is the page itself: the field "Radius:" and what else a row gives it.
class RefusalPage : public COverlapPage {
public:
    // The field the helpers are made to refuse. Where two groups hold the same caption, it is the
    // one in the first group.
    QLineEdit* field = nullptr;

    using COverlapPage::ExchangeDouble;
    using COverlapPage::ExchangeFloat;
    using COverlapPage::ExchangeInt;
};

// What stands beside the refused field. It decides whether the message needs a name: alone, or
// next to a read-only or hidden field, it needs none; next to another field, a grid or a combo box
// it does.
enum class Shape { Alone, TwoFields, WithGrid, WithCombo, WithReadOnly, WithHidden, SameCaptionInGroups, NamedNoLabel };

// Lays out the page for one shape and returns it without a parent, so the caller owns it. Create
// and show are left to the caller.
RefusalPage* Build(Shape shape) {
    auto* page = new RefusalPage;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    if (shape == Shape::SameCaptionInGroups) {
        for (const char* title : {"Nonlinear problem options", "ICCG options"}) {
            auto* group = new QGroupBox(title);
            auto* inner = new QGridLayout(group);
            QLineEdit* edit = fields::AddField(inner, 0, 0, "Radius:", "radius");
            // Keeps the first of the two equal fields, which is why the expected message carries
            // the title of the first group.
            if (!page->field)
                page->field = edit;
            layout->addWidget(group);
        }
        return page;
    }
    if (shape == Shape::NamedNoLabel) {
        page->field = new QLineEdit;
        // This field has no label in front of it, so the accessible name is the only place its
        // name can come from. The Delay field below is the second field that makes a name
        // necessary.
        page->field->setAccessibleName("Transparency");
        grid->addWidget(page->field, 0, 0);
        fields::AddField(grid, 1, 0, "Delay:", "delay");
        return page;
    }
    page->field = fields::AddField(grid, 0, 0, "Radius:", "radius");
    switch (shape) {
    case Shape::TwoFields: fields::AddField(grid, 1, 0, "Length:", "length"); break;
    case Shape::WithGrid: layout->addWidget(new QTableWidget(2, 2)); break;
    case Shape::WithCombo: pagefields::AddCombo(grid, 1, 0, "Type:")->addItems({"a", "b"}); break;
    case Shape::WithReadOnly: fields::AddField(grid, 1, 0, "Length:", "length")->setReadOnly(true); break;
    // A child hidden explicitly stays hidden when its page is shown later, so the order of hide
    // and show does not matter here.
    case Shape::WithHidden: fields::AddField(grid, 1, 0, "Length:", "length")->hide(); break;
    default: break;
    }
    return page;
}

using Helper = std::function<bool(RefusalPage&)>;

} // namespace

// Lets QFETCH and the data columns carry these types. The macro specialises a Qt template, so it
// has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Helper)

class RefusalNamesTest : public QObject {
    Q_OBJECT

private slots:
    void refusalNamesItsField_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<Helper>("helper");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The helpers are called from outside the page, which the using declarations in
        // RefusalPage allow. Each one reads into a local that is thrown away, since the rows are
        // only about the refusal.
        const Helper pageDouble = [](RefusalPage& p) { double v = 0; return p.ExchangeDouble(true, p.field, v, 0, 1); };
        const Helper pageFloat = [](RefusalPage& p) { float v = 0; return p.ExchangeFloat(true, p.field, v); };
        const Helper pageInt = [](RefusalPage& p) { int v = 0; return p.ExchangeInt(true, p.field, v, 1, 8); };
        // The true in the range shuts out the lower bound itself: 0 is refused, and the message
        // says "greater than 0" instead of naming two bounds.
        const Helper take = [](RefusalPage& p) { double v = 0; return fields::Take(p.field, v, fields::Range{0, 1e300, true}); };
        const Helper takeInt = [](RefusalPage& p) { int v = 0; return fields::Take(p.field, v); };
        const Helper number = [](RefusalPage& p) { double v = 0; return pagefields::Number(true, p.field, v, 0, 1); };
        const Helper integer = [](RefusalPage& p) { int v = 0; return pagefields::Integer(true, p.field, v, 1, 8); };
        // Stands for a page that checks a value itself. The text is its own, but the field's name
        // must still be put in front; it returns false to match the other helpers.
        const Helper ownCheck = [](RefusalPage& p) {
            numberedits::Refuse(p.field, "Please insert a positive number.", true);
            return false;
        };

        QTest::newRow("alone") << Shape::Alone << pageDouble << "2" << "Enter a number between 0 and 1.";
        QTest::newRow("alone, not a number") << Shape::Alone << takeInt << "x" << "Enter an integer.";
        QTest::newRow("two fields") << Shape::TwoFields << pageDouble << "2" << "Radius: Enter a number between 0 and 1.";
        QTest::newRow("two fields, float") << Shape::TwoFields << pageFloat << "1,5" << "Radius: Enter a number.";
        QTest::newRow("beside a grid") << Shape::WithGrid << pageInt << "9" << "Radius: Enter an integer between 1 and 8.";
        QTest::newRow("beside a combo") << Shape::WithCombo << take << "0" << "Radius: Enter a number greater than 0.";
        QTest::newRow("beside a combo, integer") << Shape::WithCombo << takeInt << "1.5" << "Radius: Enter an integer.";
        // The limits are 0 to 1 here and 1 to 8 in the next row, so -1 and 0 each fall just below
        // the lower one.
        QTest::newRow("page fields number") << Shape::TwoFields << number << "-1" << "Radius: Enter a number between 0 and 1.";
        QTest::newRow("page fields integer") << Shape::WithGrid << integer << "0" << "Radius: Enter an integer between 1 and 8.";
        QTest::newRow("a check of the page's own") << Shape::TwoFields << ownCheck << "1" << "Radius: Please insert a positive number.";
        // What the user cannot type into, or does not see, is no other field.
        QTest::newRow("beside a read-only field") << Shape::WithReadOnly << pageDouble << "2" << "Enter a number between 0 and 1.";
        QTest::newRow("beside a hidden field") << Shape::WithHidden << pageInt << "0" << "Enter an integer between 1 and 8.";
        // The colon of the label "Radius:" is dropped, the group title goes in brackets, and one
        // colon follows the whole name.
        QTest::newRow("caption repeated") << Shape::SameCaptionInGroups << pageDouble << "2"
                                          << "Radius (Nonlinear problem options): Enter a number between 0 and 1.";
        QTest::newRow("named without a label") << Shape::NamedNoLabel << pageDouble << "x" << "Transparency: Enter a number.";
    }

    void refusalNamesItsField() {
        QFETCH(Shape, shape);
        QFETCH(Helper, helper);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        platform::RecordingPlatform rec;
        std::unique_ptr<RefusalPage> page(Build(shape));
        page->Create(nullptr);
        // The page is shown first because the naming depends on what the user can see: before
        // that, no field would be visible and the hidden one would not differ from the rest.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->field->setText(typed);
        QVERIFY(!helper(*page));
        // Exactly one message: a helper that reported the same refusal twice would fail here.
        QCOMPARE(rec.Texts().size(), size_t(1));
        QCOMPARE(QString::fromStdString(rec.LastText()), message);
        // The field refused is the one the user is taken to.
        QCOMPARE(page->focusWidget(), page->field);
        // The whole text is selected, so the user's next key replaces the bad value.
        QCOMPARE(page->field->selectedText(), typed);
    }
};

QTEST_MAIN(RefusalNamesTest)
#include "RefusalNamesTest.moc"
