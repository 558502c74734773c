// The program started where no display can be opened: one line on standard error and exit
// code 1, never Qt's abort.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the program once per table row as a separate process, with the display variables removed
// from its environment and the row's own put in their place, then checks how it ended and what it
// printed. Each row gives NAME=value settings and the words the error must contain. The rows share
// the program path and one temporary runtime folder, while environment and process are made anew
// for each. The test needs no display itself, since it runs without a GUI application.
class NoDisplayTest : public QObject {
    Q_OBJECT

  private:
    // The built program, or an installed one named by TOLVENQUI_E2E_PROGRAM.
    QString program_ = qEnvironmentVariableIsEmpty("TOLVENQUI_E2E_PROGRAM")
                           ? QStringLiteral(TOLVENQUI_EXECUTABLE)
                           : qEnvironmentVariable("TOLVENQUI_E2E_PROGRAM");
    QTemporaryDir runtime_;

  private slots:
    void saysWhatIsMissingAndExitsWithOne_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("named");
        QTest::newRow("no display at all")
            << QStringList{} << "neither WAYLAND_DISPLAY nor DISPLAY";
        QTest::newRow("an X display without a server")
            << QStringList{"DISPLAY=:193"} << "DISPLAY=:193";
        QTest::newRow("a Wayland display without a compositor")
            << QStringList{"WAYLAND_DISPLAY=tolvenqui-none"} << "WAYLAND_DISPLAY=tolvenqui-none";
        QTest::newRow("a platform plugin named by hand")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=tolvenqui-none"}
            << "QT_QPA_PLATFORM=wayland";
    }

    void saysWhatIsMissingAndExitsWithOne() {
        QFETCH(QStringList, variables);
        QFETCH(QString, named);
        QVERIFY(runtime_.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The copied environment may name this machine's real display; if left in, the program
        // could open its window there and run on until the wait below gives up.
        for (const char* variable :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            environment.remove(QString::fromLatin1(variable));
        }
        // A runtime folder of its own, so that no compositor of this machine's is found.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        for (const QString& variable : variables) {
            // Splits at the first equals sign: "DISPLAY=:193" gives the name DISPLAY and the value
            // ":193".
            const qsizetype equals = variable.indexOf(u'=');
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program_, {});
        QVERIFY2(process.waitForStarted(), qPrintable(program_));
        QVERIFY(process.waitForFinished(30000));
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash such as an abort.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(error.endsWith(u'\n') && error.count(u'\n') == 1, qPrintable(error));
        QVERIFY2(error.startsWith(QStringLiteral("tolvenqui: ")), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("desktop session")), qPrintable(error));
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "NoDisplayTest.moc"
