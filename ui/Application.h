#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string_view>

/// The text of the default error report for an error message: the message, decoded from the
/// file system's encoding, with "." added when its last byte is greater than "." itself.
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

/// The id of the program's desktop entry and icon, which Wayland compositors look up.
inline constexpr char kDesktopFileName[] = "io.github.tolvenqui.Tolvenqui";

/// The application object: titled "TOLVENQUI", it catches what escapes any event handler
/// and shows it in the default error report, so that no exception ends the program.
class TApplication final : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
