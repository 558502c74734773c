#include "ui/Application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "core/ReadingError.h"
#include "support/UiTestSupport.h"
#include "ui/MessageBoxes.h"

namespace {

// Throws from its event handler, as a window handler can.
class TThrowingObject final : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw tolvenqui::TReadingError("Cannot open file /tmp/x/17.zel");
        }
        return QObject::event(event);
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { SetMessageHook({}); }

    void namesTheProgram() {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("TOLVENQUI"));
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QGuiApplication::desktopFileName(),
                 QStringLiteral("io.github.tolvenqui.Tolvenqui"));
    }

    void errorReportText_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a path gets a full stop")
            << QByteArray("Cannot open file /opt/t/b73.zel")
            << QStringLiteral("Cannot open file /opt/t/b73.zel.");
        QTest::newRow("capacity") << QByteArray("Text exceeds memo capacity")
                                  << QStringLiteral("Text exceeds memo capacity.");
        QTest::newRow("already ends in a full stop")
            << QByteArray("Done.") << QStringLiteral("Done.");
        QTest::newRow("ends in a space") << QByteArray("Gap ") << QStringLiteral("Gap ");
        QTest::newRow("ends in a closing bracket") << QByteArray("(x)") << QStringLiteral("(x)");
        QTest::newRow("ends in a hyphen") << QByteArray("x-") << QStringLiteral("x-");
        QTest::newRow("ends in a slash") << QByteArray("/tmp/") << QStringLiteral("/tmp/.");
        QTest::newRow("a Thai folder in UTF-8")
            << QByteArray("Cannot open file /home/\xe0\xb8\x94\xe0\xb8\xa7\xe0\xb8\x87/1.zel")
            << QString::fromUtf8("Cannot open file /home/ดวง/1.zel.");
        QTest::newRow("ends in a Thai letter")
            << QByteArray("/\xe0\xb8\x87") << QString::fromUtf8("/ง.");
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void errorReportText() {
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorReportText(message.toStdString()), shown);
    }

    void errorReportBox() {
        const auto box = MakeMessageBox({TMessageKind::ErrorReport, QStringLiteral("Broken.")});
        QCOMPARE(box->windowTitle(), QStringLiteral("TOLVENQUI"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->text(), QStringLiteral("Broken."));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QVERIFY(box->parentWidget() == nullptr);
        // The stop icon is named for a screen reader.
        QStringList pictures;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                pictures.append(
                    QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name));
            }
        }
        QCOMPARE(pictures, QStringList{QString::fromUtf8("ข้อผิดพลาด")});
    }

    void aBoxBelongsToTheWindowThatShows() {
        QVERIFY(MessageOwner() == nullptr);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(MessageOwner(), &window);
        const auto box = MakeMessageBox({TMessageKind::Prompt, QStringLiteral("Choose")}, &window);
        QCOMPARE(box->parentWidget(), &window);
        QVERIFY(box->isWindow());
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    void promptBox() {
        const auto box = MakeMessageBox({TMessageKind::Prompt, QStringLiteral("Choose")});
        QCOMPARE(box->windowTitle(), QStringLiteral("TOLVENQUI"));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QAbstractButton* ok = box->buttons().front();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(box->defaultButton(), ok);
        QCOMPARE(box->escapeButton(), ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    void promptAnswersEnterAndEscCentredOnTheScreen_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void promptAnswersEnterAndEscCentredOnTheScreen() {
        QFETCH(int, key);
        const TBoxAnswerer answerer(static_cast<Qt::Key>(key));
        ShowMessage({TMessageKind::Prompt, QString::fromUtf8("โปรดเลือกปีที่เกิด")});
        const TBoxSeen& seen = answerer.Seen();
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("TOLVENQUI"));
        QCOMPARE(seen.text, QString::fromUtf8("โปรดเลือกปีที่เกิด"));
        QCOMPARE(seen.buttons, QList<QString>{QStringLiteral("OK")});
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((seen.geometry.center() - centre).manhattanLength() <= 2,
                 qPrintable(
                     QStringLiteral("box at %1,%2").arg(seen.geometry.x()).arg(seen.geometry.y())));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void runHandlerShowsWhatItCatches() {
        std::vector<TShownMessage> shown;
        SetMessageHook([&shown](const TShownMessage& message) { shown.push_back(message); });
        bool after = false;
        RunHandler([] { throw tolvenqui::TReadingError("Text exceeds memo capacity"); });
        after = true;
        QVERIFY(after);
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown.front().kind, TMessageKind::ErrorReport);
        QCOMPARE(shown.front().text, QStringLiteral("Text exceeds memo capacity."));
    }

    void anExceptionFromAnyEventHandlerIsReportedAndTheProgramGoesOn() {
        std::vector<TShownMessage> shown;
        SetMessageHook([&shown](const TShownMessage& message) { shown.push_back(message); });
        TThrowingObject object;
        QEvent first(QEvent::User);
        QApplication::sendEvent(&object, &first);
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        QTRY_COMPARE(shown.size(), std::size_t{2});
        for (const TShownMessage& message : shown) {
            QCOMPARE(message.kind, TMessageKind::ErrorReport);
            QCOMPARE(message.text, QStringLiteral("Cannot open file /tmp/x/17.zel."));
        }
    }

    void theRealErrorReportIsAModalStopBox() {
        const TBoxAnswerer answerer(Qt::Key_Return);
        RunHandler([] { throw tolvenqui::TReadingError("Cannot open file /srv/1.zel"); });
        const TBoxSeen& seen = answerer.Seen();
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("TOLVENQUI"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Cannot open file /srv/1.zel."));
        QCOMPARE(seen.buttons.size(), 1);
    }

    // While the application object is made, the guard holds Qt's messages back; released, it
    // passes them on in order and gives the handler back, so no later message is swallowed.
    void displayGuardPassesHeldMessagesOnAndStepsAside() {
        static QStringList seen;
        seen.clear();
        const QtMessageHandler outer = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { seen.append(text); });
        QStringList whileHeld;
        QStringList onRelease;
        {
            TDisplayGuard guard;
            qWarning("while starting");
            qWarning("still starting");
            whileHeld = seen;
            guard.Release();
            onRelease = seen;
            qWarning("after starting");
        }
        qInstallMessageHandler(outer);
        QVERIFY(whileHeld.isEmpty());
        QCOMPARE(onRelease, (QStringList{"while starting", "still starting"}));
        QCOMPARE(seen, (QStringList{"while starting", "still starting", "after starting"}));
    }

    void anAnswererGoneBeforeItsBoxAnswersNoLaterOne() {
        {
            // As in a test that fails before the box it waits for comes up.
            const TBoxAnswerer gone(Qt::Key_Escape);
        }
        const TBoxAnswerer answerer(Qt::Key_Return);
        // Return picks Yes and Escape No, so the box tells which answerer answered it.
        QMessageBox box(QMessageBox::Question, QStringLiteral("TOLVENQUI"),
                        QStringLiteral("Which answer?"), QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        QCOMPARE(box.exec(), int(QMessageBox::Yes));
        QVERIFY(answerer.Seen().seen);
        QCOMPARE(answerer.Seen().text, QStringLiteral("Which answer?"));
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    ApplicationTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
