#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

/// The caption of every message box; also the application's name.
inline constexpr char kApplicationTitle[] = "TOLVENQUI";

/// What kind of modal box a message shows in.
enum class TMessageKind {
    ErrorReport,  ///< stop icon, named "ข้อผิดพลาด", one OK button
    Prompt,       ///< no icon, one "OK" button answering Enter and Esc
};

/// One message as it is shown.
struct TShownMessage {
    TMessageKind kind;
    QString text;
};

/// The window a box belongs to: the active window, or else the first one shown; none before
/// any window shows.
[[nodiscard]] QWidget* MessageOwner();

/// The box that shows `message`, ready to exec(), transient for `owner` when there is one.
[[nodiscard]] std::unique_ptr<QMessageBox> MakeMessageBox(const TShownMessage& message,
                                                          QWidget* owner = nullptr);

/// Shows `message` modally and returns when the user has closed it.
void ShowMessage(const TShownMessage& message);

/// Receives every message instead of a box being shown; an empty hook restores the boxes.
/// Lets a test see what would be shown.
using TMessageHook = std::function<void(const TShownMessage&)>;
void SetMessageHook(TMessageHook hook);
