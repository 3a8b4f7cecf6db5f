// The hand-written function editor: line editing, the two confirmations and the position
// messages, and OK refusing lines that the input-file reader of the kind would misread.
#include "analysis/gui/HandWrittenDlg.h"
#include "platform/RecordingPlatform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Finds a button by object name and clicks it as a user would. A wrong name ends the whole run
// through qFatal, because a QVERIFY in here would return only from this helper.
void Click(QDialog& dlg, const char* name) {
    auto* b = dlg.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("missing button %s", name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// OK is asked of the button box by its standard id, so the button's label does not matter.
void ClickOk(QDialog& dlg) {
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

using Lines = std::vector<std::string>;

} // namespace

// The dialog is driven by keys and clicks while shown, and two results are watched: m_lines, which
// the caller gets back, and the messages caught by the recorder. The two data-driven pairs hold
// the limits from both sides, the refused values in one and their accepted neighbours in the
// other.
class HandWrittenDlgTest : public QObject {
    Q_OBJECT
private slots:
    void editsLinesAndKeepsTextAsTyped() {
        platform::RecordingPlatform rec;
        CHandWrittenDlg dlg(HAND_WRITTEN_VI);
        dlg.show();
        QVERIFY(dlg.HelpLabel()->text().startsWith("Set V(I) function. V[V],I[A].\nD1:"));
        QCOMPARE(dlg.LineList()->count(), 0);
        QVERIFY(!dlg.LineEdit()->isEnabled());
        // Typing with no line selected changes nothing.
        QTest::keyClicks(dlg.LineEdit(), "x");
        QVERIFY(dlg.m_lines.empty());

        // A new line becomes the current one at once, which is what enables the edit field.
        Click(dlg, "newLine");
        QCOMPARE(dlg.m_lines, Lines{"<Edit this line>"});
        QVERIFY(dlg.LineEdit()->isEnabled());
        QCOMPARE(dlg.LineEdit()->text(), QString("<Edit this line>"));
        // Selecting everything first makes the typed text replace the placeholder instead of being
        // inserted into it.
        dlg.LineEdit()->selectAll();
        // A printf- or format-style call on the way would alter "%s" or "{0}", so finding both
        // unchanged shows the text is taken literally. m_lines follows the typing with no step to
        // confirm it.
        QTest::keyClicks(dlg.LineEdit(), "V(I)=%s{0}*I;;");
        QCOMPARE(dlg.m_lines, Lines{"V(I)=%s{0}*I;;"});
        QCOMPARE(dlg.LineList()->itemText(0), QString("V(I)=%s{0}*I;;"));

        // The copy goes below its source and becomes current, so what is typed next changes index
        // 1 and leaves index 0 alone.
        Click(dlg, "copyLine");
        QCOMPARE(dlg.LineList()->currentIndex(), 1);
        dlg.LineEdit()->selectAll();
        QTest::keyClicks(dlg.LineEdit(), "D1: [I<0] V1(I)=-R1*I;");
        // Up moves the selected line and keeps it selected; Up on the first line only tells.
        Click(dlg, "shiftUp");
        QCOMPARE(dlg.m_lines, (Lines{"D1: [I<0] V1(I)=-R1*I;", "V(I)=%s{0}*I;;"}));
        QCOMPARE(dlg.LineList()->currentIndex(), 0);
        QCOMPARE(dlg.LineEdit()->text(), QString("D1: [I<0] V1(I)=-R1*I;"));
        Click(dlg, "shiftUp");
        QCOMPARE(rec.LastText(), std::string("Line in top position"));
        dlg.LineList()->setCurrentIndex(1);
        QCOMPARE(dlg.LineEdit()->text(), QString("V(I)=%s{0}*I;;"));
        // Index 1 is the last of two lines, so Down gives a message and moves nothing.
        Click(dlg, "shiftDown");
        QCOMPARE(rec.LastText(), std::string("Line in bottom position"));
        QCOMPARE(dlg.m_lines.size(), size_t(2));

        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_lines, (Lines{"D1: [I<0] V1(I)=-R1*I;", "V(I)=%s{0}*I;;"}));
    }

    void removeAsksFirst() {
        platform::RecordingPlatform rec;
        CHandWrittenDlg dlg(HAND_WRITTEN_MAGNET);
        // The lines are set before show(), and the dialog then comes up with them listed and the
        // first one current.
        dlg.m_lines = {"a", "b", "c"};
        dlg.show();
        QCOMPARE(dlg.LineEdit()->text(), QString("a"));
        dlg.LineList()->setCurrentIndex(1);
        // One answer is queued and the first question uses it up. The second click finds no answer
        // waiting, and there the recorder lets the removal go ahead.
        rec.answers = {platform::IDCANCEL};
        Click(dlg, "removeLine");
        QCOMPARE(rec.LastText(), std::string("This command will remove the current line\nPress OK to continue or press Cancel to stop"));
        QCOMPARE(dlg.m_lines.size(), size_t(3));
        Click(dlg, "removeLine");
        QCOMPARE(dlg.m_lines, (Lines{"a", "c"}));
        QCOMPARE(dlg.LineList()->count(), 2);
        // After "b" at index 1 is gone the current line is "a", not the "c" that moved into its
        // place.
        QCOMPARE(dlg.LineEdit()->text(), QString("a"));
        rec.answers = {platform::IDCANCEL};
        Click(dlg, "removeAll");
        QCOMPARE(dlg.m_lines.size(), size_t(2));
        Click(dlg, "removeAll");
        QVERIFY(dlg.m_lines.empty());
        QCOMPARE(dlg.LineList()->count(), 0);
        QVERIFY(!dlg.LineEdit()->isEnabled());
        // The emptied editor leaves with OK: the caller gets no line back.
        rec.messages.clear();
        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(rec.messages.empty());
    }

    void okRefusesWhatTheReaderWouldMisread_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("reason");
        // 199 + 2 makes 201 characters. The row "one too long" has 198 + 2 = 200, the first length
        // refused in mode 0.
        const QString longLine = QString(199, 'x') + ";;";
        QStringList many;
        // Twenty of these and the ending line make 21, one over the limit.
        for (int i = 0; i < 20; ++i)
            many << "a";
        many << "b;;";
        QTest::newRow("no end") << 0 << QStringList{"V(I)=I;"} << "The last line does not end the function with \";;\".";
        QTest::newRow("end too early") << 0 << QStringList{"V(I)=I;;", "x"} << "Line 1 holds \";;\" before the last line.";
        // Blanks before the star do not hide it. Line numbers in the reasons count from 1.
        QTest::newRow("comment line") << 0 << QStringList{"  * note", "V(I)=I;;"} << "Line 1 begins with \"*\".";
        QTest::newRow("too long") << 0 << QStringList{longLine} << "Line 1 is longer than 199 characters.";
        QTest::newRow("one too long") << 0 << QStringList{QString(198, 'x') + ";;"} << "Line 1 is longer than 199 characters.";
        QTest::newRow("too many") << 1 << many << "The function holds more than 20 lines.";
        // Mode 2 needs three ends, one each for MX, MY and MZ, where the other modes need one.
        QTest::newRow("magnet two ends") << 2 << QStringList{"MX=1;;", "MY=0;;"} << "Fewer than 3 lines end a function with \";;\".";
        QTest::newRow("magnet ends early") << 2 << QStringList{"MX=1;;", "MY=0;;", "MZ=0;;", "x"}
                                           << "Line 3 ends the last function before the last line.";
        // 509 + 2 = 511, one over this mode's limit; the accepted neighbour has 508 + 2 = 510.
        QTest::newRow("magnet line too long") << 2 << QStringList{QString(509, 'x') + ";;", "MY=0;;", "MZ=0;;"}
                                              << "Line 1 is longer than 510 characters.";
    }
    void okRefusesWhatTheReaderWouldMisread() {
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        QFETCH(QString, reason);
        platform::RecordingPlatform rec;
        CHandWrittenDlg dlg(mode);
        for (const QString& l : lines)
            dlg.m_lines.push_back(l.toStdString());
        dlg.show();
        ClickOk(dlg);
        // Rejected is also the result of a dialog nobody has closed, so it is the visibility that
        // shows OK left the editor open.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(QString::fromStdString(rec.LastText()), "The lines cannot be read back as written:\n" + reason);
    }

    void okTakesReadableFunctions_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines");
        // The single ";" closing the first line does not count as an end.
        QTest::newRow("network") << 0 << QStringList{"D1: [I<0] V1(I)=-R1*I;", "V(I)=V1(I);;"};
        // Emptied with "Remove all": OK hands back no line; the page says what it needs.
        QTest::newRow("no line") << 0 << QStringList{};
        QTest::newRow("magnet, no line") << 2 << QStringList{};
        // 197 + 2 = 199 characters, exactly the limit.
        QTest::newRow("force, longest line") << 1 << QStringList{QString(197, 'x') + ";;"};
        // Nineteen lines plus the ending one make 20, the most that is taken.
        QStringList twenty(19, "a");
        twenty << "b;;";
        QTest::newRow("force, twenty lines") << 1 << twenty;
        QTest::newRow("magnet, longest line") << 2 << QStringList{QString(508, 'x') + ";;", "MY=0;;", "MZ=0;;"};
        QTest::newRow("magnet") << 2 << QStringList{"MX(x,y,z)=sin(y);;", "MY(x,y,z)=0;;", "MZ(x,y,z)=0;;"};
    }
    void okTakesReadableFunctions() {
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        platform::RecordingPlatform rec;
        CHandWrittenDlg dlg(mode);
        for (const QString& l : lines)
            dlg.m_lines.push_back(l.toStdString());
        dlg.show();
        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Acceptance has to be silent as well: a warning followed by closing would fail here.
        QVERIFY(rec.messages.empty());
    }
};

QTEST_MAIN(HandWrittenDlgTest)
#include "HandWrittenDlgTest.moc"
