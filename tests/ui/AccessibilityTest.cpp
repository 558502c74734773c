#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "support/UiTestSupport.h"
#include "ui/ReadingMemo.h"
#include "ui/ThaiText.h"
#include "ui/Unit1.h"

namespace {

const QString kCaption = QString::fromUtf8(
    "โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  Tolvenqui Release 0.01b");

// Thai words at 0, 6, 11, 13, 17 and 19, Latin ones at 23 and 30, a second line from 36.
const QString kMixedLines = QString::fromUtf8("สวัสดีครับ ผมชื่อสมชาย Hello, world\nบรรทัดสอง");

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form_;

    template <typename T = QWidget>
    T* Find(const char* name) const {
        return FindNamed<T>(*form_, QLatin1String(name));
    }

    static QAccessibleInterface* Accessible(QObject* object) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
        if (accessible == nullptr || !accessible->isValid()) {
            qFatal("no accessible interface");
        }
        return accessible;
    }

    // The reading area holding `text` at its designed size.
    QAccessibleTextInterface* ReadingHolding(const QString& text) {
        auto* memo = Find<TReadingMemo>("Memo1");
        memo->setPlainText(text);
        return Accessible(memo)->textInterface();
    }

  private slots:
    void init() {
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void cleanup() { form_.reset(); }

    void theWindowIsAFrameNamedByItsCaption() {
        QAccessibleInterface* window = Accessible(form_.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), kCaption);
    }

    void everyScrollBarIsNamed() {
        QList<QScrollBar*> bars = {Find<TReadingMemo>("Memo1")->verticalScrollBar(),
                                   Find<TReadingMemo>("Memo1")->horizontalScrollBar()};
        auto* area = form_->findChild<QScrollArea*>();
        bars += {area->verticalScrollBar(), area->horizontalScrollBar()};
        // Those of the lists' drop-downs belong to windows of their own.
        QList<QScrollBar*> inWindow = form_->findChildren<QScrollBar*>();
        inWindow.removeIf([this](QScrollBar* bar) { return bar->window() != form_.get(); });
        QCOMPARE(inWindow.size(), bars.size());
        for (QScrollBar* bar : bars) {
            QAccessibleInterface* accessible = Accessible(bar);
            QCOMPARE(accessible->role(), QAccessible::ScrollBar);
            QVERIFY(accessible->text(QAccessible::Name).contains(QString::fromUtf8("เลื่อน")));
        }
        QCOMPARE(Accessible(bars.front())->text(QAccessible::Name),
                 QString::fromUtf8("เลื่อนคำทำนาย"));
    }

    void aPickedListKeepsItsLabelAndOffersTheEntry_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::newRow("day") << "ComboBox1"
                             << "Label1" << 3 << QString::fromUtf8("วันพุธ");
        QTest::newRow("month") << "ComboBox2"
                               << "Label2" << 9 << QString::fromUtf8("เดือนตุลาคม");
        QTest::newRow("year") << "ComboBox3"
                              << "Label3" << 8 << QString::fromUtf8("ปีวอก");
    }

    void aPickedListKeepsItsLabelAndOffersTheEntry() {
        QFETCH(QString, list);
        QFETCH(QString, label);
        QFETCH(int, index);
        QFETCH(QString, entry);
        auto* combo = Find<QComboBox>(list.toLatin1().constData());
        auto* named = Find<QLabel>(label.toLatin1().constData());
        QAccessibleInterface* accessible = Accessible(combo);
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->text(QAccessible::Name), named->text());
        QVERIFY(accessible->text(QAccessible::Value).isEmpty());

        PickEntry(combo, index);
        QCOMPARE(accessible->text(QAccessible::Name), named->text());
        QCOMPARE(accessible->text(QAccessible::Value), entry);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), entry);
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), named);
        // The entries themselves, as the drop-down shows them.
        QCOMPARE(accessible->childCount(), 1);
        QAccessibleInterface* entries = accessible->child(0);
        QCOMPARE(entries->object(), static_cast<QObject*>(combo->view()));
        QCOMPARE(accessible->indexOfChild(entries), 0);
        QCOMPARE(entries->parent()->object(), combo);
    }

    void theReadingsWordsAreThaiWords_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const auto thai = [](const char* text) { return QString::fromUtf8(text); };
        QTest::newRow("a Thai word")
            << kMixedLines << 2 << thai("สวัสดี") << 0 << QString() << thai("ครับ ");
        QTest::newRow("a Thai word and its space")
            << kMixedLines << 8 << thai("ครับ ") << 6 << thai("สวัสดี") << thai("ผม");
        QTest::newRow("inside a phrase")
            << kMixedLines << 15 << thai("ชื่อ") << 13 << thai("ผม") << thai("สม");
        QTest::newRow("a Latin word")
            << kMixedLines << 24 << thai("Hello") << 23 << thai("ชาย ") << thai(", ");
        QTest::newRow("the last word of a line")
            << kMixedLines << 35 << thai("world\n") << 30 << thai(", ") << thai("บรรทัด");
        QTest::newRow("the end of the text")
            << kMixedLines << 45 << QString() << 45 << thai("สอง") << QString();
        // Passages stand apart by a blank line, which a reader moving word by word meets too.
        const QString passages = thai("สวัสดี\n\nครับ");
        QTest::newRow("before a blank line")
            << passages << 2 << thai("สวัสดี\n") << 0 << QString() << thai("\n");
        QTest::newRow("a blank line")
            << passages << 7 << thai("\n") << 7 << thai("สวัสดี\n") << thai("ครับ");
    }

    void theReadingsWordsAreThaiWords() {
        QFETCH(QString, reading);
        QFETCH(int, offset);
        QFETCH(QString, at);
        QFETCH(int, start);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QAccessibleTextInterface* text = ReadingHolding(reading);
        int from = -1;
        int to = -1;
        QCOMPARE(text->textAtOffset(offset, QAccessible::WordBoundary, &from, &to), at);
        QCOMPARE(from, start);
        QCOMPARE(to, start + at.size());
        QCOMPARE(text->textBeforeOffset(offset, QAccessible::WordBoundary, &from, &to), before);
        QCOMPARE(text->textAfterOffset(offset, QAccessible::WordBoundary, &from, &to), after);
    }

    void theReadingsWordsStartWhereCtrlRightStops() {
        QAccessibleTextInterface* text = ReadingHolding(kMixedLines + u'\n' + kMixedLines);
        auto* memo = Find<TReadingMemo>("Memo1");
        QList<int> stops{0};
        while (stops.back() < text->characterCount()) {
            stops.append(memo->WordStepFrom(stops.back(), true));
        }
        QList<int> starts{0};
        int from = 0;
        int to = 0;
        while (!text->textAfterOffset(starts.back(), QAccessible::WordBoundary, &from, &to)
                    .isEmpty()) {
            starts.append(from);
        }
        starts.append(text->characterCount());
        // Ctrl+Right also stops at the end of each line before it goes on to the next one.
        const QString all = text->text(0, text->characterCount());
        stops.removeIf([&all](int stop) { return stop < all.size() && all[stop] == u'\n'; });
        QCOMPARE(starts, stops);
    }

    void theReadingsLinesAreTheLinesOnScreen() {
        form_->resize(form_->Scale()(QSize(689, 555)));
        QString line;
        for (int i = 0; i < 20; ++i) {
            line += QString::fromUtf8("ดวงชะตาของท่านรุ่งเรือง ");
        }
        // Far more paragraphs than the area shows, so the view has laid out only the first.
        QStringList paragraphs(40, line);
        QAccessibleTextInterface* text = ReadingHolding(paragraphs.join(u'\n'));
        auto* memo = Find<TReadingMemo>("Memo1");
        const QTextLayout* layout = memo->document()->firstBlock().layout();
        QTRY_VERIFY(layout->lineCount() > 1);
        int from = -1;
        int to = -1;
        const QTextLine second = layout->lineAt(1);
        QCOMPARE(text->textAtOffset(second.textStart() + 1, QAccessible::LineBoundary, &from, &to),
                 line.mid(second.textStart(), second.textLength()));
        QCOMPARE(from, second.textStart());
        // The first line's break belongs to its last line on screen.
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        QCOMPARE(text->textAtOffset(line.size(), QAccessible::LineBoundary, &from, &to),
                 line.mid(last.textStart()) + u'\n');
        QCOMPARE(text->textAfterOffset(line.size(), QAccessible::LineBoundary, &from, &to).front(),
                 line.front());
        QCOMPARE(from, line.size() + 1);
        // A line far below the view is the line it will be on screen, not its whole paragraph.
        const int farParagraph = memo->document()->findBlockByNumber(20).position();
        const QTextLine first = layout->lineAt(0);
        QCOMPARE(text->textAtOffset(farParagraph + 1, QAccessible::LineBoundary, &from, &to),
                 line.left(first.textLength()));
        QCOMPARE(from, farParagraph);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
