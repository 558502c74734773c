/*
 * Watches for a paint through a filter on the application object, which sees events before their
 * widgets do. The filter records the paint in painted_; Wait returns at once if that is already
 * set, and otherwise runs a nested loop until the filter's queued quit ends it.
 */
#include "PaintWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

TPaintWatch::TPaintWatch(QWidget* widget, bool wholeWindow)
    : widget_(widget), wholeWindow_(wholeWindow) {
    QCoreApplication::instance()->installEventFilter(this);
}

TPaintWatch::~TPaintWatch() { QCoreApplication::instance()->removeEventFilter(this); }

void TPaintWatch::Wait() {
    if (painted_) {
        return;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [] {
        std::fputs("no paint within a minute\n", stderr);
        std::abort();
    });
    deadline.start(60'000);
    // Set only while the local loop runs, so eventFilter has no pointer to one that is gone.
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
}

bool TPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* painted = static_cast<QWidget*>(watched);
        if (painted == widget_ || (wholeWindow_ && painted->window() == widget_->window())) {
            painted_ = true;
            // The paint runs on inside the event being handled; the loop ends after it.
            if (loop_ != nullptr) {
                QTimer::singleShot(0, loop_, &QEventLoop::quit);
            }
        }
    }
    // Lets the event go on to its widget; returning true would swallow the paint.
    return false;
}
