#include "ui/ReadingMemo.h"

#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/ReadingError.h"
#include "ui/Application.h"
#include "ui/ThaiText.h"
#include "ui/ThaiWords.h"

namespace {

// The document's raw text separates paragraphs by U+2029; the stock plain-text getters would
// also turn no-break spaces into spaces.
QString WithLineFeeds(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

bool IsParagraphBreak(QChar c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The extent of edited text as the reading text would hold it: a paragraph break is a CR LF,
// any other character one byte of code page 874 (one per UTF-16 unit: a character beyond the
// BMP counts one more, which no capacity notices).
tolvenqui::TTextExtent ExtentOfEdit(QStringView text) {
    tolvenqui::TTextExtent extent;
    std::size_t line = 0;
    std::size_t marks = 0;
    for (const QChar c : text) {
        if (IsParagraphBreak(c)) {
            extent.bytes += 2;
            ++extent.lineBreaks;
            line = 0;
            marks = 0;
            continue;
        }
        ++extent.bytes;
        extent.longestLine = std::max(extent.longestLine, ++line);
        marks = c.isMark() ? marks + 1 : 0;
        extent.longestMarkRun = std::max(extent.longestMarkRun, marks);
    }
    return extent;
}

// What a key inserts as QPlainTextEdit handles it: a paragraph break for Enter, printed text
// for a character key, nothing for the rest.
QString TypedText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return QStringLiteral("\n");
    }
    const QString text = event.text();
    const bool printed = !text.isEmpty() && std::ranges::all_of(text, [](QChar c) {
        return c.isPrint() || c.isMark() || c.isSurrogate();
    });
    return printed ? text : QString();
}

constexpr double kZoomStep = 1.1;
constexpr int kSmallestZoomedPixels = 8;
constexpr int kLargestZoomedPixels = 96;
constexpr int kWheelNotch = 120;

// The keys that step by words, and what each does at the word it reaches.
struct TWordKey {
    QKeySequence::StandardKey key;
    bool forward;
    QTextCursor::MoveMode mode;
    bool erase;
};
constexpr TWordKey kWordKeys[] = {
    {QKeySequence::MoveToNextWord, true, QTextCursor::MoveAnchor, false},
    {QKeySequence::MoveToPreviousWord, false, QTextCursor::MoveAnchor, false},
    {QKeySequence::SelectNextWord, true, QTextCursor::KeepAnchor, false},
    {QKeySequence::SelectPreviousWord, false, QTextCursor::KeepAnchor, false},
    {QKeySequence::DeleteEndOfWord, true, QTextCursor::KeepAnchor, true},
    {QKeySequence::DeleteStartOfWord, false, QTextCursor::KeepAnchor, true},
};

}  // namespace

TReadingMemo::TReadingMemo(QWidget* parent) : QPlainTextEdit(parent), startFont_(font()) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);

    // Anywhere in the window, as readers expect of a page: the focus may be on a list.
    const auto addShortcut = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addShortcut(QKeySequence::ZoomIn, [this] { ZoomBy(1); });
    // Ctrl+= is Ctrl+plus without Shift on most layouts.
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomBy(1); });
    addShortcut(QKeySequence::ZoomOut, [this] { ZoomBy(-1); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ResetZoom(); });
}

TReadingMemo::~TReadingMemo() { EndAppending(); }

void TReadingMemo::ReplaceText(std::string_view text) {
    EndAppending();
    setPlainText(ThaiToQString(text));
}

void TReadingMemo::AppendBlock(std::string_view block) {
    QTextDocument* const doc = document();
    // Each paragraph after the first stands for one CR LF of the reading text.
    tolvenqui::CheckReadingCapacity(
        {TextSize(), static_cast<std::size_t>(doc->blockCount() - 1), 0},
        tolvenqui::ExtentOf(block));
    const bool atLineStart =
        doc->isEmpty() || (doc->blockCount() > 1 && doc->lastBlock().length() == 1);
    const QString body = ThaiToQString(block);
    const QString addition =
        tolvenqui::BlockJoinFor(atLineStart) == tolvenqui::TBlockJoin::BreakAfter ? body + u'\n'
                                                                                  : u'\n' + body;

    BeginAppending();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(addition);
}

void TReadingMemo::BeginAppending() {
    if (appending_) {
        return;
    }
    // Appended text is part of the reading, not an edit the user could undo, as after
    // setPlainText.
    QTextDocument* const doc = document();
    undoWasEnabled_ = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    appending_.emplace(doc);
    appending_->beginEditBlock();
    // Queued at normal priority, so it runs before the low-priority repaint of the window.
    QMetaObject::invokeMethod(this, &TReadingMemo::EndAppending, Qt::QueuedConnection);
}

void TReadingMemo::EndAppending() {
    if (!appending_) {
        return;
    }
    appending_->endEditBlock();
    appending_.reset();
    document()->setUndoRedoEnabled(undoWasEnabled_);
}

bool TReadingMemo::event(QEvent* event) {
    // Every change of the text asks the input method's state of the widget; that query must
    // not end the edit.
    if (event->type() != QEvent::InputMethodQuery) {
        EndAppending();
    }
    return QPlainTextEdit::event(event);
}

bool TReadingMemo::viewportEvent(QEvent* event) {
    EndAppending();
    return QPlainTextEdit::viewportEvent(event);
}

tolvenqui::TThaiString TReadingMemo::Text() const {
    return ThaiFromQString(WithLineFeeds(document()->toRawText()));
}

std::size_t TReadingMemo::TextSize() const {
    const QTextDocument* const doc = document();
    // characterCount() counts one separator per paragraph, the last one too; each separator
    // between two paragraphs stands for the two bytes of CR LF.
    const auto separators = static_cast<std::size_t>(doc->blockCount() - 1);
    return static_cast<std::size_t>(doc->characterCount() - 1) + separators;
}

void TReadingMemo::SetStartFont(const QFont& font) {
    startFont_ = font;
    zoomLevel_ = 0;
    wheelRemainder_ = 0;
    setFont(font);
}

int TReadingMemo::HeightForLines(int lines) const {
    // Thai marks stacked above and below may make a line taller than the font's own spacing.
    QTextLayout layout(QStringLiteral("\u0E1C\u0E39\u0E49\u0E17\u0E35\u0E48"), startFont_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal lineHeight =
        std::max<qreal>(QFontMetricsF(startFont_).lineSpacing(), line.height());
    const qreal margins = 2 * document()->documentMargin() + 2 * frameWidth();
    return static_cast<int>(std::ceil(lines * lineHeight + margins));
}

int TReadingMemo::ZoomedPixelSize(int startPixelSize, int level) {
    return static_cast<int>(std::lround(startPixelSize * std::pow(kZoomStep, level)));
}

void TReadingMemo::ZoomBy(int steps) {
    const int start = StartPixelSize();
    if (start <= 0) {
        return;  // a point-sized font: nothing to step in pixels
    }
    const int smallest = std::min(kSmallestZoomedPixels, start);
    const int largest = std::max(kLargestZoomedPixels, start);
    int level = zoomLevel_;
    // One level at a time, so the limit stops the zoom at the last size within it.
    for (; steps > 0 && ZoomedPixelSize(start, level + 1) <= largest; --steps) {
        ++level;
    }
    for (; steps < 0 && ZoomedPixelSize(start, level - 1) >= smallest; ++steps) {
        --level;
    }
    if (level != zoomLevel_) {
        zoomLevel_ = level;
        ApplyZoom();
    }
}

void TReadingMemo::ResetZoom() {
    zoomLevel_ = 0;
    ApplyZoom();
}

void TReadingMemo::ApplyZoom() {
    QFont zoomed = startFont_;
    zoomed.setPixelSize(ZoomedPixelSize(StartPixelSize(), zoomLevel_));
    setFont(zoomed);
}

void TReadingMemo::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        wheelRemainder_ = 0;
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // Touchpads and smooth wheels send fractions of a notch.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= steps * kWheelNotch;
    ZoomBy(steps);
    event->accept();
}

int TReadingMemo::WordStepFrom(int position, bool forward) const {
    const QTextBlock block = document()->findBlock(position);
    const int within = position - block.position();
    const QList<int> stops = WordStops(block.text());
    if (forward) {
        const auto next = std::upper_bound(stops.begin(), stops.end(), within);
        if (next != stops.end()) {
            return block.position() + *next;
        }
    } else {
        const auto at = std::lower_bound(stops.begin(), stops.end(), within);
        if (at != stops.begin()) {
            return block.position() + *(at - 1);
        }
    }
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(forward ? QTextCursor::NextWord : QTextCursor::PreviousWord);
    return cursor.position();
}

void TReadingMemo::keyPressEvent(QKeyEvent* event) {
    // Qt steps by spaces only, so a Thai phrase written without them would be one word.
    for (const TWordKey& word : kWordKeys) {
        if (!event->matches(word.key)) {
            continue;
        }
        if (word.erase && isReadOnly()) {
            break;
        }
        QTextCursor cursor = textCursor();
        if (!word.erase || !cursor.hasSelection()) {
            cursor.setPosition(WordStepFrom(cursor.position(), word.forward), word.mode);
        }
        if (word.erase) {
            cursor.removeSelectedText();
        }
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (!isReadOnly() && !EditFits(textCursor(), TypedText(*event))) {
        RefuseEdit();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TReadingMemo::EditFits(const QTextCursor& cursor, const QString& text) const {
    const QTextDocument* const doc = document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // Only the paragraphs the edit touches change: what stays of the first and the last, with
    // the new text between them. Every other line already fits.
    const QString touched = first.text().left(cursor.selectionStart() - first.position()) + text +
                            last.text().mid(cursor.selectionEnd() - last.position());
    const tolvenqui::TTextExtent removed = ExtentOfEdit(cursor.selectedText());
    const tolvenqui::TTextExtent added = ExtentOfEdit(text);
    const tolvenqui::TTextExtent lines = ExtentOfEdit(touched);
    const auto breaks = static_cast<std::size_t>(doc->blockCount() - 1);
    return tolvenqui::FitsReadingCapacity({TextSize() - removed.bytes + added.bytes,
                                           breaks - removed.lineBreaks + added.lineBreaks,
                                           lines.longestLine, lines.longestMarkRun});
}

void TReadingMemo::insertFromMimeData(const QMimeData* source) {
    // Pasting and dropping both come here, with the cursor where the text would go.
    if (!isReadOnly() && source->hasText() && !EditFits(textCursor(), source->text())) {
        RefuseEdit();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void TReadingMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || EditFits(textCursor(), event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition the input method shows goes on; only the text it commits is refused.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&kept);
    RefuseEdit();
}

void TReadingMemo::RefuseEdit() {
    ShowErrorReport(tolvenqui::TReadingError("Text exceeds memo capacity"));
}

QMimeData* TReadingMemo::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(WithLineFeeds(textCursor().selectedText()));
    return data;
}
