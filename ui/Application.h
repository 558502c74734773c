#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <exception>
#include <string_view>
#include <vector>

#include "generated/ProjectInfo.h"

/// The text of the default error report for an error message: the message, decoded from
/// UTF-8, with "." added when its last byte is greater than "." itself.
[[nodiscard]] QString ErrorReportText(std::string_view message);

/// Shows the default error report for `error`.
void ShowErrorReport(const std::exception& error);

/// Runs an event handler. An exception it raises ends only that handler and is shown by the
/// default error report; it never reaches Qt's event loop.
template <typename THandler>
void RunHandler(THandler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
}

/// The application object: titled "TOLVENQUI", it catches what escapes any event handler
/// and shows it in the default error report, so that no exception ends the program.
class TApplication final : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

/// Held around the construction of the application object. Qt ends the process with an abort
/// when it can open no display; instead, this prints one line that says what is missing and
/// how to run the program, and exits with code 1. Qt's other messages meanwhile are held back
/// and passed on once the application has opened its display (or dropped with the failure).
class TDisplayGuard {
  public:
    TDisplayGuard();
    TDisplayGuard(const TDisplayGuard&) = delete;
    TDisplayGuard& operator=(const TDisplayGuard&) = delete;
    ~TDisplayGuard();

    /// The display is open: passes the held messages on and stops guarding.
    void Release();

    /// The line printed when no display can be opened, for the environment as it is now.
    [[nodiscard]] static QByteArray NoDisplayLine();

  private:
    struct THeldMessage {
        QtMsgType type;
        QByteArray category;
        QByteArray file;
        QByteArray function;
        int line;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    static std::vector<THeldMessage>& Held();
    QtMessageHandler previous_ = nullptr;
    bool guarding_ = false;
};
