#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <optional>
#include <string_view>

#include "core/CodePage874.h"
#include "core/ReadingDisplay.h"

/// The reading area: a plain-text editor whose paragraphs are the lines of the reading text,
/// so that the text it holds is the composed code page 874 text with its CR LF line breaks.
class TReadingMemo final : public QPlainTextEdit, public tolvenqui::TReadingDisplay {
    Q_OBJECT

  public:
    explicit TReadingMemo(QWidget* parent = nullptr);
    ~TReadingMemo() override;

    void ReplaceText(std::string_view text) override;
    void AppendBlock(std::string_view block) override;

    /// The whole text as code page 874 bytes with CR LF line breaks.
    [[nodiscard]] tolvenqui::TThaiString Text() const;

    /// Bytes of Text(), without building it.
    [[nodiscard]] std::size_t TextSize() const;

    /// Sets the font the text starts in and to which Ctrl+0 returns.
    void SetStartFont(const QFont& font);

    /// The height that shows `lines` lines of Thai text in the start font, frame included.
    [[nodiscard]] int HeightForLines(int lines) const;

    /// Zoom for this run only, nothing is kept: each step scales the text by 1.1, within
    /// 8 to 96 pixels (or the start size, beyond those). Ctrl+plus, Ctrl+= and Ctrl+minus step
    /// it, Ctrl+0 resets it, and Ctrl+wheel steps it once per notch.
    void ZoomBy(int steps);
    void ResetZoom();
    [[nodiscard]] int ZoomLevel() const { return zoomLevel_; }
    [[nodiscard]] int StartPixelSize() const { return startFont_.pixelSize(); }

    /// The text's pixel size at zoom `level`, before the limits.
    [[nodiscard]] static int ZoomedPixelSize(int startPixelSize, int level);

    /// Where a step by one word from `position` lands, forwards or backwards: the next or
    /// previous of the paragraph's WordStops, or at a paragraph's end the neighbouring
    /// paragraph, as Qt steps. Ctrl+Left and Ctrl+Right move by it, with Shift they select,
    /// Ctrl+Backspace and Ctrl+Delete delete up to it.
    [[nodiscard]] int WordStepFrom(int position, bool forward) const;

    /// Whether replacing what `cursor` selects by `text` (paragraphs apart by "\n" or U+2029)
    /// keeps the reading area within the capacities a reading is held to. Typing, pasting,
    /// dropping and input methods go through it: an edit past them is refused whole.
    [[nodiscard]] bool EditFits(const QTextCursor& cursor, const QString& text) const;

  protected:
    // The document is whole before the widget or its view handles anything.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Copies the selection exactly, keeping no-break spaces that the stock copy turns into spaces.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // Appends made within one event handler form one edit of the document, which the view
    // lays out once, when the event loop next turns, instead of after every block.
    void BeginAppending();
    void EndAppending();

    void ApplyZoom();

    // Tells the user, as for a reading too large for the area, that an edit was not made.
    static void RefuseEdit();

    std::optional<QTextCursor> appending_;
    QFont startFont_;
    int zoomLevel_ = 0;
    int wheelRemainder_ = 0;
    bool undoWasEnabled_ = true;
};
