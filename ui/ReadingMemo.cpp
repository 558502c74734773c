#include "ReadingMemo.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ThaiText.h"

namespace {

// The document's raw text separates paragraphs by U+2029; the stock plain-text getters would
// also turn no-break spaces into spaces.
QString WithLineFeeds(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

}  // namespace

TReadingMemo::TReadingMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

TReadingMemo::~TReadingMemo() { EndAppending(); }

void TReadingMemo::ReplaceText(std::string_view text) {
    EndAppending();
    setPlainText(ThaiToQString(text));
}

void TReadingMemo::AppendBlock(std::string_view block) {
    CheckReadingCapacity(TextSize(), block.size());
    QTextDocument* const doc = document();
    const bool atLineStart =
        doc->isEmpty() || (doc->blockCount() > 1 && doc->lastBlock().length() == 1);
    const QString body = ThaiToQString(block);
    const QString addition =
        BlockJoinFor(atLineStart) == TBlockJoin::BreakAfter ? body + u'\n' : u'\n' + body;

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

TThaiString TReadingMemo::Text() const {
    return ThaiFromQString(WithLineFeeds(document()->toRawText()));
}

std::size_t TReadingMemo::TextSize() const {
    const QTextDocument* const doc = document();
    // characterCount() counts one separator per paragraph, the last one too; each separator
    // between two paragraphs stands for the two bytes of CR LF.
    const auto separators = static_cast<std::size_t>(doc->blockCount() - 1);
    return static_cast<std::size_t>(doc->characterCount() - 1) + separators;
}

QMimeData* TReadingMemo::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(WithLineFeeds(textCursor().selectedText()));
    return data;
}
