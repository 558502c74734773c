#pragma once

class QWidget;

/// Installs the program's own accessible interfaces, which screen readers see through AT-SPI:
/// the main window as a frame; each drop-down list named by its label, with the picked entry
/// as its value and text; the reading area, whose words are Thai words as libthai splits them.
/// Call once the application object exists; later calls do nothing.
void InstallAccessibleInterfaces();

/// Holds back, while it lives, the caret moves in `text` that screen readers would be told of,
/// and tells where its caret stands when it ends. A screen reader that hears of a caret move in
/// a control before that control's focus event takes the focus in silently and announces
/// nothing: text written into a control that is to take the focus next is written under this
/// hold, and the focus moved before it ends. A hold made while another lives does nothing: the
/// outer one holds and tells.
class TCaretHold {
  public:
    explicit TCaretHold(QWidget* text);
    TCaretHold(const TCaretHold&) = delete;
    TCaretHold& operator=(const TCaretHold&) = delete;
    ~TCaretHold();

  private:
    QWidget* text_;  // null for a hold within another
};
