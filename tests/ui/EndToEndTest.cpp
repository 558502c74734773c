// Drives the built program in a real X server under a real window manager, with real input
// events, as a user would.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "core/CodePage874.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingPlan.h"
#include "ui/DesignScale.h"
#include "ui/ThaiText.h"

namespace {

const QString kCaption = QString::fromUtf8(
    "โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  Tolvenqui Release 0.01b");

// Runs a tool of the X server's and gives its standard output.
QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 20000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

QByteArray XDoTool(const QStringList& arguments) {
    return Run(QStringLiteral("xdotool"), arguments).trimmed();
}

void Keys(const QStringList& keys) {
    for (const QString& key : keys) {
        XDoTool({"key", "--delay", "60", key});
        QTest::qWait(60);
    }
}

// Passages of every line-break style for one reading; the one with a NUL hides its tail.
void WritePassages(const QString& folder, const tolvenqui::TReadingPlan& plan) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        std::string text =
            tolvenqui::Cp874FromUtf8("คำทำนายที่ ") + std::to_string(i + 1) + " " + plan[i];
        switch (i % 4) {
            case 0:
                text += tolvenqui::Cp874FromUtf8("\r\nเส้นทางชีวิตราบรื่น\r\n");
                break;
            case 1:
                text += "\n";
                break;
            case 2:
                text += std::string("\r\0not shown", 11);
                break;
            default:
                break;
        }
        std::ofstream(QFile::encodeName(folder + QString::fromStdString(plan[i])).toStdString(),
                      std::ios::binary)
            << text;
    }
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    std::unique_ptr<QProcess> program_;
    QByteArray window_;
    TDesignScale scale_ = TDesignScale::Measure();

    void Click(QPoint at) {
        XDoTool(
            {"mousemove", "--window", window_, QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(100);
        XDoTool({"click", "1"});
        QTest::qWait(200);
    }

    QPoint Designed(int x, int y, int width, int height) const {
        return scale_(QRect(x, y, width, height)).center();
    }

    // The program under test: by default the built one, copied into a temporary folder with
    // fixture passages; with TOLVENQUI_E2E_PROGRAM, an installed one (say its bin/ link), read
    // with the passage library installed beside it.
    QString installed_ = qEnvironmentVariable("TOLVENQUI_E2E_PROGRAM");

    QString PassageFolder() const {
        if (installed_.isEmpty()) {
            return folder_.path() + u'/';
        }
        return QFileInfo(QFileInfo(installed_).canonicalFilePath()).absolutePath() + u'/';
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QString executable = installed_;
        if (executable.isEmpty()) {
            executable = folder_.filePath(QStringLiteral("tolvenqui"));
            QVERIFY(QFile::copy(QStringLiteral(TOLVENQUI_EXECUTABLE), executable));
            QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);
        }
        QVERIFY2(QFileInfo(executable).isExecutable(), qPrintable(executable));

        program_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program_->setProcessEnvironment(environment);
        program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_->start(executable, {});
        QVERIFY(program_->waitForStarted());
        window_ = XDoTool({"search", "--sync", "--onlyvisible", "--name", "Tolvenqui Release"});
        QVERIFY(!window_.isEmpty());
        window_ = window_.split('\n').front();
        QTRY_COMPARE_WITH_TIMEOUT(XDoTool({"getactivewindow"}), window_, 10000);
    }

    void cleanupTestCase() {
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->kill();
            program_->waitForFinished();
        }
    }

    void titleBarShowsTheCaption() {
        QCOMPARE(QString::fromUtf8(XDoTool({"getwindowname", window_})), kCaption);
    }

    void opensMaximised() {
        const QByteArray state = Run(QStringLiteral("xprop"), {"-id", window_, "_NET_WM_STATE"});
        QVERIFY2(state.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
                     state.contains("_NET_WM_STATE_MAXIMIZED_HORZ"),
                 state.constData());
    }

    void startBeforeChoosingPromptsInABoxCaptionedTOLVENQUI() {
        Click(Designed(60, 28, 75, 25));
        const QByteArray box =
            XDoTool({"search", "--sync", "--onlyvisible", "--name", "^TOLVENQUI$"});
        QVERIFY(!box.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(XDoTool({"getactivewindow"}), box.split('\n').front(), 10000);
        Keys({"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(XDoTool({"getactivewindow"}), window_, 10000);
    }

    void picksTheListsStartsAndShowsTheReading() {
        // Wednesday, October, monkey.
        const tolvenqui::TBirthCodes codes{4, 4, 2};
        const tolvenqui::TReadingPlan plan = tolvenqui::BuildReadingPlan(codes);
        if (installed_.isEmpty()) {
            WritePassages(PassageFolder(), plan);
        }
        tolvenqui::TMemoryDisplay expected;
        const std::string passageFolder = QFile::encodeName(PassageFolder()).toStdString();
        tolvenqui::ComposeReading(plan, expected, [&] { return passageFolder; });

        // Each list opened with the mouse, its entry chosen with the keys from the first row,
        // which the drop-down marks when nothing is picked yet.
        const struct {
            QRect designed;
            int index;
        } picks[] = {{{204, 10, 103, 22}, 3}, {{204, 44, 103, 22}, 9}, {{204, 72, 103, 22}, 8}};
        for (const auto& pick : picks) {
            Click(scale_(pick.designed).center());
            QStringList keys(pick.index, QStringLiteral("Down"));
            keys.append(QStringLiteral("Return"));
            Keys(keys);
        }
        Click(Designed(60, 28, 75, 25));
        QTest::qWait(500);
        // A picture of the window for a person to look at.
        QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(TOLVENQUI_SCREENSHOT));

        // Select the whole reading, copy it and read the clipboard as another program does.
        const QByteArray geometry = XDoTool({"getwindowgeometry", "--shell", window_});
        int height = 0;
        for (const QByteArray& line : geometry.split('\n')) {
            if (line.startsWith("HEIGHT=")) {
                height = line.mid(7).toInt();
            }
        }
        QVERIFY(height > scale_(445));
        Click(QPoint(40, height - scale_(445) / 2));
        Keys({"ctrl+a", "ctrl+c"});
        QByteArray copied;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(copied = Run(QStringLiteral("xclip"),
                           {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"}))
                 .isEmpty(),
            10000);
        const tolvenqui::TThaiString shown = ThaiFromQString(QString::fromUtf8(copied));
        QCOMPARE(QByteArray::fromStdString(shown), QByteArray::fromStdString(expected.Text()));
    }

    void closeButtonEndsTheProgramWithZero() {
        Click(Designed(580, 10, 75, 25));
        // Click() lets events run, so the end may already have been seen.
        QTRY_COMPARE_WITH_TIMEOUT(program_->state(), QProcess::NotRunning, 10000);
        QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_->exitCode(), 0);
    }
};

namespace {

// An X server and a window manager of the test's own, for as long as the test runs.
class TXSession {
  public:
    bool Start() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments(
            {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        server_.start();
        if (!server_.waitForStarted() || !server_.waitForReadyRead(20000)) {
            qWarning("Xvfb did not start");
            return false;
        }
        const QByteArray display = ":" + server_.readAllStandardOutput().trimmed();
        qputenv("DISPLAY", display);
        manager_.start(QStringLiteral("openbox"), {});
        if (!manager_.waitForStarted()) {
            qWarning("openbox did not start");
            return false;
        }
        // The window manager is up once it names itself on the root window.
        for (int i = 0; i < 100; ++i) {
            if (Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id")) {
                return true;
            }
            QThread::msleep(100);
        }
        qWarning("openbox did not take over the screen");
        return false;
    }

    ~TXSession() {
        for (QProcess* process : {&manager_, &server_}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

  private:
    QProcess server_;
    QProcess manager_;
};

}  // namespace

int main(int argc, char** argv) {
    TXSession session;
    if (!session.Start()) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EndToEndTest.moc"
