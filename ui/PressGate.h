#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QObject>
#include <utility>

/// Lets a button's presses through one action at a time. The action runs inside the event
/// handler and holds the window until it ends, so presses made meanwhile wait in the window
/// system's queue: a held key's auto-repeats, or a burst of presses. Auto-repeated presses never
/// press the button again, and of the presses made while the action ran only the first goes on,
/// so a burst leaves at most one more run to do. Presses are told apart by the time the window
/// system gives them; an event without one (a program's own) always goes through.
class TPressGate final : public QObject {
    Q_OBJECT

  public:
    /// Watches the presses of `button`, which it is a child of.
    explicit TPressGate(QAbstractButton& button);

    /// Runs `action` for a press that went through, and remembers how long it held the window.
    template <typename TAction>
    void Run(TAction&& action) {
        QElapsedTimer held;
        held.start();
        std::forward<TAction>(action)();
        Ran(held.elapsed());
    }

    /// The action started by the latest press or release held the window for `milliseconds`.
    void Ran(qint64 milliseconds);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window system's time of the latest press or release, in its milliseconds.
    quint32 lastInput_ = 0;
    bool anyInput_ = false;
    // Until when, in the window system's time, an action held the window.
    quint32 busyUntil_ = 0;
    bool everBusy_ = false;
    // Whether the press of the current burst has gone through already.
    bool burstAdmitted_ = false;
};
