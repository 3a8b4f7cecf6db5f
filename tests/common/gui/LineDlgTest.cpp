// The line and plane dialogs: values shown, refused inputs keep the dialog open.
#include "common/gui/LineDlg.h"
#include "platform/RecordingPlatform.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <map>

namespace {

// A failing QVERIFY records the failure but returns from this helper only; the test that called it
// goes on.
void SetText(QDialog& dlg, const char* name, const QString& text)
{
    auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(edit);
    edit->setText(text);
}

// QVERIFY returns without a value and so cannot be used here. The text "<missing>" makes the
// caller's comparison fail instead.
QString Text(QDialog& dlg, const char* name)
{
    auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

// Clicks the real button, so the dialog's own checks run as they do for a user.
void ClickOk(QDialog& dlg)
{
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class LineDlgTest : public QObject {
    Q_OBJECT
private slots:
    void lineShowsValuesAndRefusesEqualPoints()
    {
        platform::RecordingPlatform rec;
        CLineDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Line definition"));
        // Members are set before show, which is when their values have to appear in the fields.
        dlg.m_startX = 1.5;
        dlg.m_endZ = -0.125;
        dlg.show();
        QCOMPARE(Text(dlg, "startX"), QStringLiteral("1.5"));
        QCOMPARE(Text(dlg, "endZ"), QStringLiteral("-0.125"));

        // With these two fields at 0 all six coordinates are 0, so start and end coincide and the
        // line has no direction.
        SetText(dlg, "startX", "0");
        SetText(dlg, "endZ", "0");
        ClickOk(dlg);
        QCOMPARE(rec.Texts(), std::vector<std::string>{"Line parameters not valid, please adjust"});
        // The type also carries the button choice; the mask leaves just the icon bits.
        QCOMPARE(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        QVERIFY(dlg.isVisible());

        // Text that is no number is refused with the name of its field, before the two points can
        // be compared at all.
        SetText(dlg, "endY", "abc");
        ClickOk(dlg);
        QCOMPARE(rec.LastText(), std::string("End point Y: Enter a number."));
        QVERIFY(dlg.isVisible());

        // A difference of 0.002 is enough to tell the points apart, and exponent notation is
        // taken.
        SetText(dlg, "endY", "2e-3");
        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.m_endY, 2e-3);
        QCOMPARE(dlg.m_startX, 0.0);
        // The accepted click must add no third message to the two refusals.
        QCOMPARE(rec.messages.size(), size_t(2));
    }

    // One differing coordinate is enough: a line along an axis, a plane normal to one.
    void oneNonZeroCoordinateIsAccepted_data()
    {
        QTest::addColumn<bool>("plane");
        QTest::addColumn<QString>("field");
        for (const char* f : {"startX", "startY", "startZ", "endX", "endY", "endZ"})
            QTest::newRow(f) << false << QString::fromLatin1(f);
        for (const char* f : {"cx", "cy", "cz"})
            QTest::newRow(f) << true << QString::fromLatin1(f);
    }

    void oneNonZeroCoordinateIsAccepted()
    {
        QFETCH(bool, plane);
        QFETCH(QString, field);
        platform::RecordingPlatform rec;
        CLineDlg line;
        CPlaneDlg normal;
        // Both dialogs are built and one is picked. The cast gives the two branches the common
        // type QDialog, so one reference can serve either.
        QDialog& dlg = plane ? static_cast<QDialog&>(normal) : line;
        dlg.show();
        SetText(dlg, field.toLatin1().constData(), "-2.5");
        ClickOk(dlg);
        QCOMPARE(rec.Texts(), std::vector<std::string>{});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Read after OK, when the fields have been carried into the members. All nine are checked,
        // so a field stored in the wrong member shows up, and the dialog that was not used must
        // still hold zeros.
        const std::map<QString, double> stored = {{"startX", line.m_startX}, {"startY", line.m_startY},
            {"startZ", line.m_startZ}, {"endX", line.m_endX}, {"endY", line.m_endY}, {"endZ", line.m_endZ},
            {"cx", normal.m_cx}, {"cy", normal.m_cy}, {"cz", normal.m_cz}};
        for (const auto& [name, value] : stored)
            QCOMPARE(value, name == field ? -2.5 : 0.0);
    }

    void planeRefusesZeroNormal()
    {
        platform::RecordingPlatform rec;
        CPlaneDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Plane Definition"));
        // The constant alone does not make a plane: with cx, cy and cz all 0 there is no normal,
        // and 5 in c cannot replace it.
        dlg.m_c = 5;
        dlg.show();
        QCOMPARE(Text(dlg, "c"), QStringLiteral("5"));
        ClickOk(dlg);
        QCOMPARE(rec.Texts(), std::vector<std::string>{"Plane parameters not valid, please adjust"});
        QVERIFY(dlg.isVisible());

        // The reverse case: a normal along z with c at 0 is a valid plane through the origin.
        SetText(dlg, "cz", "1");
        SetText(dlg, "c", "0");
        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_cz, 1.0);
        QCOMPARE(dlg.m_c, 0.0);
    }
};

QTEST_MAIN(LineDlgTest)
#include "LineDlgTest.moc"
