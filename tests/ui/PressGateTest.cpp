#include "ui/PressGate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One input event as the window system delivers it, at a time in its milliseconds.
struct TInput {
    QEvent::Type type;
    int key;  // 0 for the mouse
    bool autoRepeat;
    ulong time;
};

TInput Press(int key, ulong time) { return {QEvent::KeyPress, key, false, time}; }
TInput Release(int key, ulong time) { return {QEvent::KeyRelease, key, false, time}; }
TInput Repeat(QEvent::Type type, int key, ulong time) { return {type, key, true, time}; }
TInput Mouse(QEvent::Type type, ulong time) { return {type, 0, false, time}; }

void Deliver(QPushButton& button, const TInput& input) {
    if (input.key != 0) {
        const QString text =
            input.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        QKeyEvent event(input.type, input.key, Qt::NoModifier, text, input.autoRepeat);
        event.setTimestamp(input.time);
        QApplication::sendEvent(&button, &event);
    } else {
        const QPointF at(5, 5);
        QMouseEvent event(input.type, at, button.mapToGlobal(at), Qt::LeftButton,
                          input.type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(input.time);
        QApplication::sendEvent(&button, &event);
    }
}

}  // namespace

Q_DECLARE_METATYPE(QList<TInput>)

class PressGateTest : public QObject {
    Q_OBJECT

  private slots:
    // Every click runs an action that holds the window for 500 ms; events carry the window
    // system's time, as they would wait in its queue while the action runs.
    void clicksOncePerPressNotPerRepeat_data() {
        QTest::addColumn<QList<TInput>>("inputs");
        QTest::addColumn<int>("clicks");
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        QTest::newRow("Enter held")
            << QList<TInput>{Press(enter, 1000), Repeat(QEvent::KeyPress, enter, 1500),
                             Repeat(QEvent::KeyPress, enter, 1530),
                             Repeat(QEvent::KeyPress, enter, 2500), Release(enter, 2600)}
            << 1;
        QTest::newRow("Space held") << QList<TInput>{Press(space, 1000),
                                                     Repeat(QEvent::KeyRelease, space, 1500),
                                                     Repeat(QEvent::KeyPress, space, 1500),
                                                     Repeat(QEvent::KeyRelease, space, 1530),
                                                     Repeat(QEvent::KeyPress, space, 1530),
                                                     Release(space, 1600)}
                                    << 1;
        QTest::newRow("Enter pressed four times during a reading")
            << QList<TInput>{Press(enter, 1000), Press(enter, 1100), Press(enter, 1200),
                             Press(enter, 1300), Press(enter, 1400)}
            << 2;
        QTest::newRow("a burst during the one more reading too")
            << QList<TInput>{Press(enter, 1000), Press(enter, 1100), Press(enter, 1550),
                             Press(enter, 1590)}
            << 2;
        QTest::newRow("presses after each reading ends")
            << QList<TInput>{Press(enter, 1000), Press(enter, 1600), Press(enter, 2200)} << 3;
        QTest::newRow("clicks during a reading")
            << QList<TInput>{Mouse(QEvent::MouseButtonPress, 1000),
                             Mouse(QEvent::MouseButtonRelease, 1050),
                             Mouse(QEvent::MouseButtonPress, 1100),
                             Mouse(QEvent::MouseButtonRelease, 1150),
                             Mouse(QEvent::MouseButtonPress, 1200),
                             Mouse(QEvent::MouseButtonRelease, 1250),
                             Mouse(QEvent::MouseButtonPress, 1700),
                             Mouse(QEvent::MouseButtonRelease, 1750)}
            << 3;
        QTest::newRow("events without a time, as a program sends them")
            << QList<TInput>{Press(enter, 0), Press(enter, 0), Press(enter, 0)} << 3;
        QTest::newRow("the window system's clock wrapping")
            << QList<TInput>{Press(enter, 0xFFFFFF00), Press(enter, 0xFFFFFF80),
                             Press(enter, 0xFFFFFFC0), Press(enter, 0x00000400)}
            << 3;
    }

    void clicksOncePerPressNotPerRepeat() {
        QFETCH(QList<TInput>, inputs);
        QFETCH(int, clicks);
        QPushButton button(QStringLiteral("เริ่มทำนาย"));
        button.setAutoDefault(true);
        auto* gate = new TPressGate(button);
        int ran = 0;
        connect(&button, &QPushButton::clicked, this, [gate, &ran] {
            ++ran;
            gate->Ran(500);
        });
        for (const TInput& input : inputs) {
            Deliver(button, input);
        }
        QCOMPARE(ran, clicks);
    }
};

QTEST_MAIN(PressGateTest)
#include "PressGateTest.moc"
