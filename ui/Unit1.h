#pragma once

#include <QRect>
#include <QWidget>
#include <span>
#include <string_view>

#include "core/BirthCodes.h"
#include "core/ReadingComposer.h"
#include "ui/DesignScale.h"

class QComboBox;
class QPushButton;
class QScrollArea;
class TReadingMemo;
class TWallPaper;

/// How the window makes one of its controls.
enum class TControlKind { WallPaper, Label, Animation, Button, List, Memo };

/// One control of the main window as designed. Texts are UTF-8; the rectangle is in designed
/// pixels, for a window font 14 pixels high on "0".
struct TControlDesign {
    /// Its objectName, e.g. "Button1".
    const char* name;
    /// What it is; labels and the animation lie on the band, the others on the window.
    TControlKind kind;
    /// A label's or a button's caption; the memo's start text.
    std::string_view text = {};
    /// A list's entries, in order.
    std::span<const std::string_view> entries = {};
    /// What a screen reader calls it; when empty, what it says, or for a list its label's text.
    std::string_view accessibleName = {};
    /// What a screen reader adds to its name, if anything.
    std::string_view description = {};
    /// Position and size; a list may be wider, the animation keeps its picture's size.
    QRect designed = {};
    /// A label: the list it names.
    const char* buddy = nullptr;
};

/// The controls of the main window in the order it makes them: the band first, so that the
/// buttons and lists lie above it.
[[nodiscard]] std::span<const TControlDesign> ControlDesigns();

/// The one main window: the picture band with the birth lists and buttons, and the reading
/// area below it. Each control event has its handler; the window owns the birth codes.
class TForm1 final : public QWidget {
    Q_OBJECT

  public:
    /// Reads passages from `passageFolder`: the program's own folder, unless a test gives one.
    explicit TForm1(tolvenqui::TFolderSource passageFolder = tolvenqui::ReadingFolder,
                    QWidget* parent = nullptr);

    /// The birth codes picked so far.
    [[nodiscard]] const tolvenqui::TBirthCodes& Codes() const { return codes_; }
    [[nodiscard]] const TDesignScale& Scale() const { return scale_; }

    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void Button1Click();
    void Button2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shown maximised the first time, the window takes the screen's available area itself when
    // nothing maximises it within a moment: no window manager (a kiosk, a bare X server).
    void showEvent(QShowEvent* event) override;

  private:
    void CreateComponents();
    QWidget* MakeControl(const TControlDesign& design);
    void DescribeComponents();
    void ConnectHandlers();
    void ShowScrollBarsAsNeeded();
    void LayOut();
    void TakeScreenUnlessResizedFrom(QSize shown);

    TDesignScale scale_;
    tolvenqui::TBirthCodes codes_;
    tolvenqui::TFolderSource passageFolder_;
    bool shownBefore_ = false;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    // The controls the handlers and the layout use; the table makes them all.
    TWallPaper* WallPaper1 = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* Button2 = nullptr;
    TReadingMemo* Memo1 = nullptr;
};
