#include "ui/ReadingMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <string>

#include "core/ReadingError.h"
#include "support/UiTestSupport.h"
#include "ui/ThaiText.h"

namespace {

std::string Bytes(const QByteArray& bytes) { return bytes.toStdString(); }

// "สวัสดีครับ" written without a space, as Thai is: two words, a break after the sixth letter.
const QString kTwoThaiWords = QString::fromUtf8("สวัสดีครับ");

// Thai words at 0, 6, 11, 13, 17 and 19, Latin ones at 23 and 30 (and the comma at 28), then a
// second line from 36.
const QString kMixedLines = QString::fromUtf8("สวัสดีครับ ผมชื่อสมชาย Hello, world\nบรรทัดสอง");

// One key of those that step by words, as a row of a table names it.
QKeyCombination WordKey(const QString& name) {
    const QKeySequence sequence(name);
    return sequence[0];
}

}  // namespace

class ReadingMemoTest : public QObject {
    Q_OBJECT

  private slots:
    void appendsBlocksByTheJoinRule_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blocks ending in line breaks")
            << QByteArray("H") << QByteArrayList{"a1\r\na2\r\n", "b1\r\n", "c1\r\n"}
            << QByteArray("H\r\na1\r\na2\r\nb1\r\n\r\nc1\r\n\r\n");
        QTest::newRow("blocks without final line breaks")
            << QByteArray("H") << QByteArrayList{"a1\r\na2", "b1", "c1"}
            << QByteArray("H\r\na1\r\na2\r\nb1\r\nc1");
        QTest::newRow("empty first block") << QByteArray("H") << QByteArrayList{"", "b1\r\n", "c1"}
                                           << QByteArray("H\r\nb1\r\n\r\nc1\r\n");
        QTest::newRow("onto an empty text")
            << QByteArray() << QByteArrayList{"a", "b"} << QByteArray("a\r\nb\r\n");
        QTest::newRow("onto a text ending in a line break")
            << QByteArray("x\r\n") << QByteArrayList{"a"} << QByteArray("x\r\na\r\n");
        QTest::newRow("blank lines inside a block")
            << QByteArray("H") << QByteArrayList{"\r\n\r\na\r\n\r\n"}
            << QByteArray("H\r\n\r\n\r\na\r\n\r\n");
    }

    void appendsBlocksByTheJoinRule() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArrayList, blocks);
        QFETCH(QByteArray, expected);
        TReadingMemo memo;
        tolvenqui::TMemoryDisplay reference;
        memo.ReplaceText(Bytes(start));
        reference.ReplaceText(Bytes(start));
        for (const QByteArray& block : blocks) {
            memo.AppendBlock(Bytes(block));
            reference.AppendBlock(Bytes(block));
            QCOMPARE(memo.TextSize(), reference.Text().size());
        }
        QCOMPARE(QByteArray::fromStdString(memo.Text()), expected);
        QCOMPARE(memo.Text(), reference.Text());
    }

    void linesAreParagraphs() {
        TReadingMemo memo;
        memo.ReplaceText("one\r\ntwo\r\n");
        QCOMPARE(memo.document()->blockCount(), 3);
        QCOMPARE(memo.document()->findBlockByNumber(1).text(), QStringLiteral("two"));
        QVERIFY(memo.document()->lastBlock().text().isEmpty());
    }

    void copyingTheWholeReadingGivesItsBytes() {
        // Thai, the code page's punctuation and a no-break space, which a stock copy would lose.
        const std::string header = tolvenqui::Cp874FromUtf8(" พัฒนาโปรแกรม");
        const std::string block =
            tolvenqui::Cp874FromUtf8("“ดวง” … €5\u00a0บาท\r\n\r\nเกิดวันอาทิตย์\r\n");
        const std::string text = header + "\r\n" + block;
        TReadingMemo memo;
        memo.ReplaceText(header);
        memo.AppendBlock(block);
        QCOMPARE(memo.Text(), text);
        memo.selectAll();
        memo.copy();
        QCOMPARE(ThaiFromQString(QApplication::clipboard()->text()), text);
    }

    void refusesABlockPastItsCapacityChangingNothing() {
        TReadingMemo memo;
        const std::string line(98, 'x');
        std::string text;
        while (text.size() + 100 <= tolvenqui::kReadingCapacity - 5) {
            text.append(line).append("\r\n");
        }
        text.append(tolvenqui::kReadingCapacity - 5 - text.size(), 'y');
        memo.ReplaceText(text);
        QCOMPARE(memo.TextSize(), tolvenqui::kReadingCapacity - 5);
        const int blocks = memo.document()->blockCount();
        QVERIFY_THROW_MSG(memo.AppendBlock("abcd"), tolvenqui::TReadingError,
                          "Text exceeds memo capacity");
        QCOMPARE(memo.document()->blockCount(), blocks);
        QCOMPARE(memo.TextSize(), tolvenqui::kReadingCapacity - 5);
        memo.AppendBlock("abc");  // with its line break, exactly full
        QCOMPARE(memo.TextSize(), tolvenqui::kReadingCapacity);
    }

    // What the user adds is held to the capacities a reading is: an edit past one is refused
    // whole, the text stays as it was, and the capacity message says why.
    void refusesAnEditPastItsCapacities_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("fits");
        const QString letter = QString::fromUtf8("ก");
        const QString mark = QString::fromUtf8("\u0E48");
        const auto lines = [](std::size_t count, qsizetype length) {
            return QStringList(static_cast<qsizetype>(count), QString(length, u'x')).join(u'\n');
        };
        constexpr auto kLineLength = static_cast<qsizetype>(tolvenqui::kReadingLineLength);
        constexpr std::size_t kLines = tolvenqui::kReadingLineCapacity;
        constexpr std::size_t kBytes = tolvenqui::kReadingCapacity;
        // 63 full lines and the bytes left for one more line, of which the paste takes all.
        const QString nearlyFull = lines(63, kLineLength);
        const qsizetype room = static_cast<qsizetype>(kBytes) - (63 * kLineLength + 62 * 2) - 2;
        QTest::newRow("a paste up to the last byte")
            << nearlyFull << "paste" << u'\n' + QString(room, u'y') << true;
        QTest::newRow("a paste a byte past it")
            << nearlyFull << "paste" << u'\n' + QString(room + 1, u'y') << false;
        QTest::newRow("a line break past the line capacity")
            << lines(kLines + 1, 0) << "type" << QStringLiteral("\n") << false;
        QTest::newRow("a pasted line that breaks the last line")
            << lines(kLines + 1, 0) << "paste" << QStringLiteral("a\nb") << false;
        QTest::newRow("a letter on a full line")
            << QString(kLineLength, u'x') << "type" << QStringLiteral("y") << false;
        QTest::newRow("a line break on a full line")
            << QString(kLineLength, u'x') << "type" << QStringLiteral("\n") << true;
        QTest::newRow("a pile of marks pasted")
            << QString() << "paste" << letter + QString(tolvenqui::kReadingMarkRun + 1, mark[0])
            << false;
        QTest::newRow("as many marks as a letter may carry")
            << QString() << "paste" << letter + QString(tolvenqui::kReadingMarkRun, mark[0])
            << true;
        QTest::newRow("one more mark typed on a full pile")
            << letter + QString(tolvenqui::kReadingMarkRun, mark[0]) << "type" << mark << false;
        QTest::newRow("a pile committed by an input method")
            << letter + QString(tolvenqui::kReadingMarkRun - 1, mark[0]) << "compose" << mark + mark
            << false;
    }

    void refusesAnEditPastItsCapacities() {
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, added);
        QFETCH(bool, fits);
        TReadingMemo memo;
        memo.setPlainText(start);
        memo.moveCursor(QTextCursor::End);
        const tolvenqui::TThaiString before = memo.Text();
        const TBoxAnswerer answerer(Qt::Key_Return);
        if (how == "paste") {
            QApplication::clipboard()->setText(added);
            memo.paste();
        } else if (how == "type" && added == "\n") {
            QTest::keyClick(&memo, Qt::Key_Return);
        } else if (how == "type") {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, added);
            QApplication::sendEvent(&memo, &press);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(added);
            QApplication::sendEvent(&memo, &commit);
        }
        if (fits) {
            QVERIFY(memo.Text() != before);
            QVERIFY(!answerer.Seen().seen);
            QVERIFY(tolvenqui::FitsReadingCapacity(tolvenqui::ExtentOf(memo.Text())));
        } else {
            QVERIFY(memo.Text() == before);
            QTRY_VERIFY(answerer.Seen().seen);
            QCOMPARE(answerer.Seen().text, QStringLiteral("Text exceeds memo capacity."));
        }
    }

    void holdsLinesUpToItsLineCapacityAndNotOneMore() {
        TReadingMemo memo;
        memo.ReplaceText("H");
        // Two blocks, each with the line break that joins it, bring the text to exactly
        // kReadingLineCapacity line breaks: the second must count the lines the first left.
        constexpr std::size_t kHalf = tolvenqui::kReadingLineCapacity / 2;
        std::string half;
        for (std::size_t i = 1; i < kHalf; ++i) {
            half += "\r\n";
        }
        QVERIFY_THROWS_NO_EXCEPTION(memo.AppendBlock(half));
        QVERIFY_THROWS_NO_EXCEPTION(
            memo.AppendBlock(half + (tolvenqui::kReadingLineCapacity % 2 == 0 ? "" : "\r\n")));
        const int paragraphs = memo.document()->blockCount();
        QCOMPARE(static_cast<std::size_t>(paragraphs - 1), tolvenqui::kReadingLineCapacity);
        QCOMPARE(tolvenqui::ExtentOf(memo.Text()).lineBreaks, tolvenqui::kReadingLineCapacity);
        // Even an empty block adds a line break: one past the capacity, refused with no change.
        QVERIFY_THROW_MSG(memo.AppendBlock(""), tolvenqui::TReadingError,
                          "Text exceeds memo capacity");
        QCOMPARE(memo.document()->blockCount(), paragraphs);
        QCOMPARE(memo.TextSize(), 1 + 2 * tolvenqui::kReadingLineCapacity);
    }

    void copiesOutWhatCodePage874CannotHoldAsQuestionMarks() {
        TReadingMemo memo;
        memo.ReplaceText(tolvenqui::Cp874FromUtf8("ดวง\r\n"));
        memo.moveCursor(QTextCursor::End);
        // Typed by the user: an accented letter, a Chinese one and an emoji beyond the BMP, each
        // one character, around Thai and code page 874 punctuation it can hold.
        memo.insertPlainText(QString::fromUtf8("é\u0E01中\u2026😀x"));
        QCOMPARE(QByteArray::fromStdString(memo.Text()),
                 QByteArray::fromStdString(tolvenqui::Cp874FromUtf8("ดวง\r\n") + "?\xA1?\x85?x"));
    }

    void appendingIsNoEditToUndo() {
        TReadingMemo memo;
        memo.ReplaceText("H");
        memo.AppendBlock("a");
        QTRY_VERIFY(memo.document()->isUndoRedoEnabled());
        QVERIFY(!memo.document()->isUndoAvailable());
    }

    void aReadingsAppendsReachTheViewAsOneChange() {
        TReadingMemo memo;
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.ReplaceText("H");
        QSignalSpy changes(memo.document(), &QTextDocument::contentsChange);
        for (int i = 0; i < 45; ++i) {
            memo.AppendBlock("line\r\nline\r\n");
            QCOMPARE(memo.TextSize(), std::size_t{15} + 14 * static_cast<std::size_t>(i));
        }
        QCOMPARE(changes.size(), 0);
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(memo.document()->blockCount(), 1 + 45 * 3);
    }

    void thaiHasWordBreaks() {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, kTwoThaiWords);
        QList<qsizetype> breaks;
        while (finder.toNextBoundary() >= 0) {
            breaks.append(finder.position());
        }
        if (!breaks.contains(6)) {
            QFAIL(
                "Qt finds no Thai word break in \"สวัสดีครับ\": libthai (Debian package libthai0) "
                "is missing, so Thai text cannot wrap at word boundaries");
        }
    }

    void wrapsLongThaiLinesAtWordBoundaries() {
        TReadingMemo memo;
        QFont font(QStringLiteral("AngsanaUPC"));
        font.setPixelSize(20);
        memo.setFont(font);
        QString sentence;
        for (int i = 0; i < 12; ++i) {
            sentence += kTwoThaiWords;
        }
        memo.ReplaceText(ThaiFromQString(sentence));
        memo.resize(200, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        const QTextLayout* layout = memo.document()->firstBlock().layout();
        QTRY_VERIFY(layout->lineCount() > 1);
        for (int i = 1; i < layout->lineCount(); ++i) {
            // Every line starts at the beginning of one of the two words.
            const int start = layout->lineAt(i).textStart();
            QVERIFY2(start % 10 == 0 || start % 10 == 6, qPrintable(QString::number(start)));
        }
    }

    void editsLikeAReadingArea() {
        QWidget window;
        auto* memo = new TReadingMemo(&window);
        auto* next = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(memo);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!memo->isReadOnly());

        memo->setFocus();
        memo->ReplaceText("ab");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        QCOMPARE(memo->Text(), "ab\r\nc");
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(memo->Text(), "ab\r\nc");
    }
    void zoomStepsWithinItsLimits_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one step in") << 21 << 1 << 23;
        QTest::newRow("three steps in") << 21 << 3 << 28;
        QTest::newRow("one step out") << 21 << -1 << 19;
        QTest::newRow("in up to 96 pixels") << 21 << 100 << 96;
        QTest::newRow("out down to 8 pixels") << 21 << -100 << 8;
        QTest::newRow("out from 20 pixels") << 20 << -100 << 8;
        QTest::newRow("a start beyond 96 is its own limit") << 100 << 1 << 100;
        QTest::newRow("out from beyond 96") << 100 << -1 << 91;
        QTest::newRow("no step") << 21 << 0 << 21;
    }

    void zoomStepsWithinItsLimits() {
        QFETCH(int, start);
        QFETCH(int, steps);
        QFETCH(int, pixels);
        TReadingMemo memo;
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(start);
        memo.SetStartFont(font);
        memo.ReplaceText("a\r\nb");
        memo.ZoomBy(steps);
        QCOMPARE(memo.font().pixelSize(), pixels);
        QCOMPARE(memo.font().family(), font.family());
        // Stepping on at a limit changes nothing, and stepping back undoes the steps taken.
        memo.ZoomBy(steps);
        if (steps != 0 && memo.font().pixelSize() != pixels) {
            memo.ZoomBy(-steps);
            QCOMPARE(memo.font().pixelSize(), pixels);
        }
        memo.ResetZoom();
        QCOMPARE(memo.font().pixelSize(), start);
        QCOMPARE(memo.ZoomLevel(), 0);
        QCOMPARE(memo.Text(), "a\r\nb");
    }

    void ctrlWheelZoomsAndAPlainWheelScrolls() {
        TReadingMemo memo;
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(21);
        memo.SetStartFont(font);
        std::string lines;
        for (int i = 0; i < 200; ++i) {
            lines += "line\r\n";
        }
        memo.ReplaceText(lines);
        memo.resize(300, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        const auto wheel = [&memo](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(memo.viewport()->rect().center());
            QWheelEvent event(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(memo.viewport(), &event);
        };
        wheel(120, Qt::ControlModifier);
        QCOMPARE(memo.ZoomLevel(), 1);
        // A smooth wheel's fractions of a notch add up.
        wheel(60, Qt::ControlModifier);
        QCOMPARE(memo.ZoomLevel(), 1);
        wheel(60, Qt::ControlModifier);
        QCOMPARE(memo.ZoomLevel(), 2);
        wheel(-360, Qt::ControlModifier);
        QCOMPARE(memo.ZoomLevel(), -1);
        QCOMPARE(memo.font().pixelSize(), 19);

        const int scrolled = memo.verticalScrollBar()->value();
        wheel(-120, Qt::NoModifier);
        QVERIFY(memo.verticalScrollBar()->value() > scrolled);
        QCOMPARE(memo.ZoomLevel(), -1);
    }

    void aNewStartFontStartsTheZoomAgain() {
        TReadingMemo memo;
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(21);
        memo.SetStartFont(font);
        memo.ZoomBy(2);
        font.setPixelSize(30);
        memo.SetStartFont(font);
        QCOMPARE(memo.ZoomLevel(), 0);
        QCOMPARE(memo.font().pixelSize(), 30);
        QCOMPARE(memo.StartPixelSize(), 30);
    }

    void stepsByThaiWords_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        const QString same = kMixedLines;
        const auto without = [](int start, int end) {
            return QString(kMixedLines).remove(start, end - start);
        };
        QTest::newRow("Ctrl+Right, one Thai word")
            << 0 << QStringList{"Ctrl+Right"} << 6 << 6 << same;
        QTest::newRow("Ctrl+Right, on past the space")
            << 0 << QStringList{"Ctrl+Right", "Ctrl+Right"} << 11 << 11 << same;
        QTest::newRow("Ctrl+Right, inside a phrase")
            << 13 << QStringList{"Ctrl+Right"} << 17 << 17 << same;
        QTest::newRow("Ctrl+Left, from a word's middle")
            << 15 << QStringList{"Ctrl+Left"} << 13 << 13 << same;
        QTest::newRow("Ctrl+Left, back over the space")
            << 11 << QStringList{"Ctrl+Left"} << 6 << 6 << same;
        QTest::newRow("Ctrl+Right, Latin words as Qt steps")
            << 23 << QStringList{"Ctrl+Right", "Ctrl+Right"} << 30 << 30 << same;
        QTest::newRow("Ctrl+Right, from a line's end on to the next")
            << 35 << QStringList{"Ctrl+Right"} << 36 << 36 << same;
        QTest::newRow("Ctrl+Left, from a line's start back to the end of the one before")
            << 36 << QStringList{"Ctrl+Left"} << 35 << 35 << same;
        QTest::newRow("Ctrl+Shift+Right selects a Thai word")
            << 0 << QStringList{"Ctrl+Shift+Right"} << 0 << 6 << same;
        QTest::newRow("Ctrl+Shift+Left selects back to a word's start")
            << 19 << QStringList{"Ctrl+Shift+Left", "Ctrl+Shift+Left"} << 19 << 13 << same;
        QTest::newRow("Ctrl+Backspace deletes back to a word's start")
            << 17 << QStringList{"Ctrl+Backspace"} << 13 << 13 << without(13, 17);
        QTest::newRow("Ctrl+Delete deletes the next Thai word")
            << 0 << QStringList{"Ctrl+Del"} << 0 << 0 << without(0, 6);
        QTest::newRow("Ctrl+Delete deletes a Latin word and its space")
            << 30 << QStringList{"Ctrl+Del"} << 30 << 30 << without(30, 35);
    }

    void stepsByThaiWords() {
        QFETCH(int, from);
        QFETCH(QStringList, keys);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, text);
        TReadingMemo memo;
        memo.setPlainText(kMixedLines);
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(from);
        memo.setTextCursor(cursor);
        for (const QString& key : keys) {
            const QKeyCombination combination = WordKey(key);
            QTest::keyClick(&memo, combination.key(), combination.keyboardModifiers());
        }
        QCOMPARE(memo.textCursor().anchor(), anchor);
        QCOMPARE(memo.textCursor().position(), position);
        QCOMPARE(memo.toPlainText(), text);
    }

    void latinWordsStepAsInAnyQtEditor() {
        // Every word key from every position, against Qt's own editor.
        const QString text = QStringLiteral("Hello, world  foo.bar\n\n  next (line) end.\nlast");
        for (const char* key : {"Ctrl+Right", "Ctrl+Left", "Ctrl+Shift+Right", "Ctrl+Shift+Left",
                                "Ctrl+Backspace", "Ctrl+Del"}) {
            const QKeyCombination combination = WordKey(QString::fromLatin1(key));
            for (int from = 0; from <= text.size(); ++from) {
                TReadingMemo memo;
                QPlainTextEdit stock;
                for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&memo), &stock}) {
                    editor->setPlainText(text);
                    QTextCursor cursor = editor->textCursor();
                    cursor.setPosition(from);
                    editor->setTextCursor(cursor);
                    QTest::keyClick(editor, combination.key(), combination.keyboardModifiers());
                }
                const QString where =
                    QStringLiteral("%1 from %2").arg(QLatin1String(key)).arg(from);
                QVERIFY2(memo.textCursor().position() == stock.textCursor().position(),
                         qPrintable(where));
                QVERIFY2(memo.textCursor().anchor() == stock.textCursor().anchor(),
                         qPrintable(where));
                QVERIFY2(memo.toPlainText() == stock.toPlainText(), qPrintable(where));
            }
        }
    }
};

QTEST_MAIN(ReadingMemoTest)
#include "ReadingMemoTest.moc"
