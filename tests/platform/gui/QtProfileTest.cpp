// The program's profile: values read back at once, in the file soon after, and kept when the
// profile goes with writes still held.

#include "platform/qt/QtPlatform.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class QtProfileTest : public QObject {
    Q_OBJECT

    // The file as it is on the disk (a settings object would write out what is held first).
    static QByteArray OnDisk() {
        QFile f(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/PELD/TOLV.conf");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/PELD/TOLV.conf");
    }

    void writesAreReadBackAtOnceAndReachTheFileTogether() {
        {
            platform::qt::QtProfile profile;
            profile.WriteString("Settings", "FEMAP", "/a/pre_geom2D.neu");
            profile.WriteString("Settings", "NUBRA", "/a/pre_geom2D");
            profile.WriteInt("Settings", "Count", 7);
            QCOMPARE(profile.GetString("Settings", "FEMAP", ""), std::string("/a/pre_geom2D.neu"));
            QCOMPARE(profile.GetInt("Settings", "Count", 0), 7);
            QCOMPARE(profile.GetString("Settings", "Missing", "none"), std::string("none"));
            // Not one file write per value: the three go together.
            QVERIFY(!OnDisk().contains("/a/pre_geom2D"));
            QTRY_VERIFY(OnDisk().contains("FEMAP=/a/pre_geom2D.neu") && OnDisk().contains("NUBRA=/a/pre_geom2D") &&
                        OnDisk().contains("Count=7"));
            // A write the profile still holds when it goes is kept.
            profile.WriteString("Recent File List", "File1", "/b/model.vdr");
        }
        QVERIFY(OnDisk().contains("File1=/b/model.vdr"));
        platform::qt::QtProfile again;
        QCOMPARE(again.GetString("Recent File List", "File1", ""), std::string("/b/model.vdr"));
        QCOMPARE(again.GetString("Settings", "NUBRA", ""), std::string("/a/pre_geom2D"));
    }
};

QTEST_MAIN(QtProfileTest)
#include "QtProfileTest.moc"
