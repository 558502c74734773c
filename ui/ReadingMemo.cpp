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

void TReadingMemo::ReplaceText(std::string_view text) { setPlainText(ThaiToQString(text)); }

void TReadingMemo::AppendBlock(std::string_view block) {
    CheckReadingCapacity(TextSize(), block.size());
    QTextDocument* const doc = document();
    const bool atLineStart =
        doc->isEmpty() || (doc->blockCount() > 1 && doc->lastBlock().length() == 1);
    const QString body = ThaiToQString(block);
    const QString addition =
        BlockJoinFor(atLineStart) == TBlockJoin::BreakAfter ? body + u'\n' : u'\n' + body;

    // Appended text is part of the reading, not an edit the user could undo, as after
    // setPlainText. One insertion, laid out lazily by the document, keeps 45 appends cheap.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(addition);
    doc->setUndoRedoEnabled(undo);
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
