#include "ui/PressGate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Whether window-system time `a` comes before `b`: the 32-bit milliseconds wrap after 49 days.
bool Before(quint32 a, quint32 b) { return static_cast<qint32>(a - b) < 0; }

bool IsPressKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
           key == Qt::Key_Select;
}

}  // namespace

TPressGate::TPressGate(QAbstractButton& button) : QObject(&button) {
    button.installEventFilter(this);
}

void TPressGate::Ran(qint64 milliseconds) {
    if (!anyInput_) {
        return;
    }
    const quint32 end = lastInput_ + static_cast<quint32>(milliseconds);
    if (!everBusy_ || Before(busyUntil_, end)) {
        busyUntil_ = end;
    }
    everBusy_ = true;
}

bool TPressGate::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    if (isKey && !IsPressKey(static_cast<QKeyEvent*>(event)->key())) {
        return QObject::eventFilter(watched, event);
    }
    if (!isKey && !isMouse) {
        return QObject::eventFilter(watched, event);
    }
    const bool press = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
    if (isKey && static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        // A repeated release clicks nothing; a repeated press would click again.
        return press;
    }
    const auto time = static_cast<quint32>(static_cast<QInputEvent*>(event)->timestamp());
    if (time == 0) {
        return QObject::eventFilter(watched, event);
    }
    if (press) {
        const bool madeWhileBusy = everBusy_ && Before(time, busyUntil_);
        if (madeWhileBusy && burstAdmitted_) {
            return true;
        }
        burstAdmitted_ = madeWhileBusy;
    }
    lastInput_ = time;
    anyInput_ = true;
    return QObject::eventFilter(watched, event);
}
