#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/ReadingComposer.h"
#include "support/UiTestSupport.h"
#include "ui/MessageBoxes.h"
#include "ui/ReadingMemo.h"
#include "ui/RxGIFAnimator.h"
#include "ui/ThaiText.h"
#include "ui/WallPaper.h"

Q_DECLARE_METATYPE(tolvenqui::TBirthCodes)

char* toString(const tolvenqui::TBirthCodes& codes) {
    return QTest::toString(QStringLiteral("day %1, month %2, year %3")
                               .arg(codes.day)
                               .arg(codes.month)
                               .arg(codes.year));
}

namespace {

const QString kCaption = QString::fromUtf8(
    "โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  Tolvenqui Release 0.01b");

// The lists and the entry positions to pick, in order.
using TPicks = QList<QPair<QString, int>>;

// Every glyph of `text` in `font`, fallbacks included, exists: no Thai mark is left out.
bool DrawsEveryCharacter(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                return false;
            }
        }
    }
    return !layout.glyphRuns().isEmpty();
}

// Height of `text` set in one line of `font`, fallback fonts included.
qreal LineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

// Where the ink of `label` falls when nothing clips it: a copy with room all round.
QRect LabelInk(const QLabel& label) {
    constexpr int kRoom = 12;
    QLabel copy(label.text());
    copy.setFont(label.font());
    copy.setAlignment(label.alignment());
    copy.setContentsMargins(kRoom, kRoom, kRoom, kRoom);
    copy.resize(label.size() + QSize(2 * kRoom, 2 * kRoom));
    QImage image(copy.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    copy.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                ink |= QRect(x - kRoom, y - kRoom, 1, 1);
            }
        }
    }
    return ink;
}

// Every widget painted while it lives.
class TPaintRecorder final : public QObject {
  public:
    TPaintRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~TPaintRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    TPaintRecorder(const TPaintRecorder&) = delete;
    TPaintRecorder& operator=(const TPaintRecorder&) = delete;

    [[nodiscard]] bool Painted(const QObject* widget) const { return painted_.contains(widget); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_.insert(watched);
        }
        return false;
    }

  private:
    QSet<const QObject*> painted_;
};

}  // namespace

class Unit1Test : public QObject {
    Q_OBJECT

  private:
    // Each test's own passage folder, which its window reads from.
    std::unique_ptr<TTemporaryFolder> folder_;
    std::unique_ptr<TForm1> form_;
    std::vector<TShownMessage> shown_;

    template <typename T>
    T* Find(const char* name) const {
        return FindNamed<T>(*form_, QLatin1String(name));
    }

    QComboBox* List(const QString& name) const { return form_->findChild<QComboBox*>(name); }

    TReadingMemo* Memo() const { return Find<TReadingMemo>("Memo1"); }

    QWidget* Client() const { return Find<TWallPaper>("WallPaper1")->parentWidget(); }

    void Pick(const TPicks& picks) const {
        for (const auto& [name, index] : picks) {
            PickEntry(List(name), index);
        }
    }

    void Show() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // The client area at the designed size, as on the system the window was made for.
    void ShowAtDesignedSize() {
        Show();
        const TDesignScale& s = form_->Scale();
        form_->resize(s(QSize(689, 555)));
        QTRY_COMPARE(Client()->size(), s(QSize(689, 555)));
    }

    void RecordMessages() {
        SetMessageHook([this](const TShownMessage& message) { shown_.push_back(message); });
    }

  private slots:
    void init() {
        shown_.clear();
        folder_ = std::make_unique<TTemporaryFolder>();
        form_ = std::make_unique<TForm1>(FolderOf(*folder_));
    }

    void cleanup() {
        SetMessageHook({});
        form_.reset();
        folder_.reset();
    }

    void scalesByTheWindowFontsHeight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("as designed") << 14 << QRect(580, 10, 75, 25) << QRect(580, 10, 75, 25);
        QTest::newRow("13 pixels") << 13 << QRect(580, 10, 75, 25) << QRect(539, 9, 70, 23);
        QTest::newRow("a half rounds up") << 13 << QRect(0, 110, 689, 7) << QRect(0, 102, 640, 7);
        QTest::newRow("21 pixels") << 21 << QRect(204, 44, 103, 22) << QRect(306, 66, 155, 33);
    }

    void scalesByTheWindowFontsHeight() {
        QFETCH(int, height);
        QFETCH(QRect, designed);
        QFETCH(QRect, scaled);
        QCOMPARE(TDesignScale(height)(designed), scaled);
    }

    void measuresTheWindowFontOnZero() {
        const QFontMetrics metrics(DesignWindowFont());
        QCOMPARE(form_->Scale().FontHeight(), metrics.size(Qt::TextSingleLine, "0").height());
        QVERIFY(form_->Scale().FontHeight() > 0);
        qInfo("window font height on \"0\": %d pixels, scale %.3f", form_->Scale().FontHeight(),
              form_->Scale().FontHeight() / 14.0);
    }

    void components_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onBand");
        QTest::addColumn<QRect>("designed");
        QTest::newRow("WallPaper1") << "WallPaper1"
                                    << "TWallPaper" << false << QRect(0, 0, 689, 110);
        QTest::newRow("Label1") << "Label1"
                                << "QLabel" << true << QRect(150, 18, 37, 16);
        QTest::newRow("Label2") << "Label2"
                                << "QLabel" << true << QRect(152, 46, 49, 16);
        QTest::newRow("Label3") << "Label3"
                                << "QLabel" << true << QRect(152, 74, 30, 16);
        QTest::newRow("Button1") << "Button1"
                                 << "QPushButton" << false << QRect(60, 28, 75, 25);
        QTest::newRow("ComboBox1") << "ComboBox1"
                                   << "QComboBox" << false << QRect(204, 10, 103, 22);
        QTest::newRow("ComboBox2") << "ComboBox2"
                                   << "QComboBox" << false << QRect(204, 44, 103, 22);
        QTest::newRow("ComboBox3") << "ComboBox3"
                                   << "QComboBox" << false << QRect(204, 72, 103, 22);
        QTest::newRow("Button2") << "Button2"
                                 << "QPushButton" << false << QRect(580, 10, 75, 25);
        QTest::newRow("Memo1") << "Memo1"
                               << "TReadingMemo" << false << QRect(0, 110, 689, 445);
    }

    void components() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, onBand);
        QFETCH(QRect, designed);
        ShowAtDesignedSize();
        auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QVERIFY(widget->inherits(kind.toLatin1().constData()));
        QCOMPARE(widget->parentWidget() == Find<TWallPaper>("WallPaper1"), onBand);
        if (!onBand) {
            QCOMPARE(widget->parentWidget(), Client());
        }
        const QRect scaled = form_->Scale()(designed);
        if (qobject_cast<QComboBox*>(widget) != nullptr) {
            // A list may be wider than designed where the Thai font needs it.
            QCOMPARE(widget->pos(), scaled.topLeft());
            QCOMPARE(widget->height(), scaled.height());
            QVERIFY(widget->width() >= scaled.width());
        } else {
            QCOMPARE(widget->geometry(), scaled);
        }
        QVERIFY(widget->isVisible());
    }

    void theAnimationLiesOnTheBandAtItsOwnSize() {
        Show();
        auto* animator = Find<TRxGIFAnimator>("RxGIFAnimator1");
        QCOMPARE(animator->parentWidget(), Find<TWallPaper>("WallPaper1"));
        QCOMPARE(animator->geometry(), QRect(form_->Scale()(QPoint(388, 18)), QSize(60, 60)));
        QCOMPARE(animator->FrameCount(), 20);
        QSignalSpy frames(animator, &TRxGIFAnimator::FrameChanged);
        QTRY_VERIFY(frames.size() >= 2);
    }

    void buttonsAndListsLieAboveTheBand() {
        ShowAtDesignedSize();
        auto* band = Find<TWallPaper>("WallPaper1");
        int above = 0;
        int onBand = 0;
        for (const TControlDesign& design : ControlDesigns()) {
            auto* widget = Find<QWidget>(design.name);
            const QPoint centre = widget->geometry().center();
            switch (design.kind) {
                case TControlKind::Button:
                case TControlKind::List:
                    ++above;
                    QCOMPARE(Client()->childAt(centre), widget);
                    break;
                case TControlKind::Label:
                case TControlKind::Animation:
                    ++onBand;
                    QCOMPARE(band->childAt(centre), widget);
                    break;
                default:
                    break;
            }
        }
        QCOMPARE(above, 5);
        QCOMPARE(onBand, 4);
    }

    void texts() {
        QCOMPARE(form_->windowTitle(), kCaption);
        QCOMPARE(Find<QPushButton>("Button1")->text(), QString::fromUtf8("เริ่มทำนาย"));
        QCOMPARE(Find<QPushButton>("Button2")->text(), QString::fromUtf8("ปิดโปรแกรม"));
        QCOMPARE(Find<QLabel>("Label1")->text(), QString::fromUtf8("วันเกิด"));
        QCOMPARE(Find<QLabel>("Label2")->text(), QString::fromUtf8("เดือนเกิด"));
        QCOMPARE(Find<QLabel>("Label3")->text(), QString::fromUtf8("ปีเกิด"));
        QCOMPARE(Memo()->Text(), tolvenqui::Cp874FromUtf8("พัฒนาโปรแกรมโดยเภสัชกร Zorvak \r\n"));
        QVERIFY(!form_->windowIcon().isNull());
        QCOMPARE(form_->pos(), QPoint(151, 125));
    }

    void listEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("weekdays") << "ComboBox1"
                                  << QString::fromUtf8(
                                         "วันอาทิตย์ วันจันทร์ วันอังคาร วันพุธ "
                                         "วันพฤหัสบดี วันศุกร์ วันเสาร์")
                                         .split(u' ');
        QTest::newRow("months") << "ComboBox2"
                                << QString::fromUtf8(
                                       "เดือนมกราคม เดือนกุมภาพันธ์ เดือนมีนาคม เดือนเมษายน "
                                       "เดือนพฤษภาคม เดือนมิถุนายน เดือนกรกฎาคม เดือนสิงหาคม "
                                       "เดือนกันยายน เดือนตุลาคม เดือนพฤศจิกายน เดือนธันวาคม")
                                       .split(u' ');
        QTest::newRow("years") << "ComboBox3"
                               << QString::fromUtf8(
                                      "ปีชวด ปีฉลู ปีขาล ปีเถาะ ปีมะโรง ปีมะเส็ง "
                                      "ปีมะเมีย ปีมะแม ปีวอก ปีระกา ปีจอ ปีกุน")
                                      .split(u' ');
    }

    void listEntries() {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QComboBox* list = List(name);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) {
            shown.append(list->itemText(i));
        }
        QCOMPARE(shown, entries);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->currentText().isEmpty());
        QCOMPARE(list->maxVisibleItems(), entries.size());
        // The closed list shows each entry whole.
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (const QString& entry : entries) {
            QVERIFY2(list->fontMetrics().horizontalAdvance(entry) <= field.width(),
                     qPrintable(entry));
        }

        Show();
        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Opens as high as all its rows, each 14 designed pixels high, or higher where the
        // Thai font needs it so that no tone mark is cut off.
        const int rowHeight = view->visualRect(list->model()->index(0, 0)).height();
        QVERIFY(rowHeight >= form_->Scale()(14));
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = view->visualRect(list->model()->index(i, 0));
            QCOMPARE(row.height(), rowHeight);
            QVERIFY(view->viewport()->rect().contains(row));
            QVERIFY2(LineHeight(list->font(), list->itemText(i)) <= rowHeight,
                     qPrintable(list->itemText(i)));
        }
        list->hidePopup();
    }

    void fontsShowThai() {
        const TDesignScale& s = form_->Scale();
        QCOMPARE(form_->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form_->font().pixelSize(), s(11));
        const QFont labelFont = Find<QLabel>("Label1")->font();
        QCOMPARE(labelFont.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(labelFont.pixelSize(), s(13));
        QVERIFY(labelFont.bold());
        QCOMPARE(Find<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(Memo()->font().family(), QStringLiteral("AngsanaUPC"));
        QCOMPARE(Memo()->font().pixelSize(), s(21));

        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            QStringList texts;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                texts.append(label->text());
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                texts.append(button->text());
            } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                for (int i = 0; i < list->count(); ++i) {
                    texts.append(list->itemText(i));
                }
            }
            for (const QString& text : texts) {
                QVERIFY2(DrawsEveryCharacter(widget->font(), text), qPrintable(text));
            }
        }
        QVERIFY(DrawsEveryCharacter(Memo()->font(), ThaiToQString(tolvenqui::HeaderLine())));
        for (const char* name : {"Label1", "Label2", "Label3"}) {
            auto* label = Find<QLabel>(name);
            const QRect ink = LabelInk(*label);
            QVERIFY(!ink.isEmpty());
            QVERIFY2(label->rect().contains(ink),
                     qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 in %6x%7")
                                    .arg(name)
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(label->width())
                                    .arg(label->height())));
        }
        QVERIFY(DrawsEveryCharacter(form_->font(), kCaption));
    }

    void tabOrderStartsOnButton1() {
        Show();
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>("Button1"));
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, QStringList({"Button1", "Memo1", "ComboBox1", "ComboBox2", "ComboBox3",
                                     "Button2", "Button1"}));
    }

    void picksSetTheCodes_data() {
        QTest::addColumn<TPicks>("picks");
        QTest::addColumn<tolvenqui::TBirthCodes>("codes");
        QTest::newRow("nothing picked") << TPicks{} << tolvenqui::TBirthCodes{1, 1, 1};
        QTest::newRow("December then July")
            << TPicks{{"ComboBox2", 11}, {"ComboBox2", 6}} << tolvenqui::TBirthCodes{1, 1, 1};
        QTest::newRow("July then November")
            << TPicks{{"ComboBox2", 6}, {"ComboBox2", 10}} << tolvenqui::TBirthCodes{1, 5, 1};
        QTest::newRow("a weekday changes neither other code")
            << TPicks{{"ComboBox2", 3}, {"ComboBox3", 11}, {"ComboBox1", 6}}
            << tolvenqui::TBirthCodes{7, 5, 5};
        QTest::newRow("the goat like the rat")
            << TPicks{{"ComboBox3", 4}, {"ComboBox3", 7}} << tolvenqui::TBirthCodes{1, 1, 1};
        QTest::newRow("Thursday, January, dragon")
            << TPicks{{"ComboBox1", 4}, {"ComboBox2", 0}, {"ComboBox3", 4}}
            << tolvenqui::TBirthCodes{5, 2, 5};
    }

    void picksSetTheCodes() {
        QFETCH(TPicks, picks);
        QFETCH(tolvenqui::TBirthCodes, codes);
        Show();
        const QRect before = List("ComboBox2")->geometry();
        Pick(picks);
        QCOMPARE(List("ComboBox2")->geometry(), before);
        QCOMPARE(form_->Codes(), codes);
        for (const auto& [name, index] : picks) {
            QVERIFY(!List(name)->currentText().isEmpty());
        }
    }

    void programmaticChangesRunNoHandler() {
        List("ComboBox2")->setCurrentIndex(3);
        List("ComboBox1")->setCurrentIndex(5);
        QCOMPARE(form_->Codes(), (tolvenqui::TBirthCodes{1, 1, 1}));
    }

    void startWithAListUnchosenPromptsAndComposesNothing_data() {
        QTest::addColumn<TPicks>("picks");
        QTest::addColumn<QString>("prompt");
        const QString day = QString::fromUtf8("โปรดเลือกวันที่เกิดของคุณจากรายการ");
        const QString month = QString::fromUtf8("โปรดเลือกเดือนที่เกิด");
        const QString year = QString::fromUtf8("โปรดเลือกปีที่เกิด");
        QTest::newRow("nothing picked") << TPicks{} << day;
        QTest::newRow("month and year only") << TPicks{{"ComboBox2", 1}, {"ComboBox3", 1}} << day;
        QTest::newRow("day only") << TPicks{{"ComboBox1", 1}} << month;
        QTest::newRow("day and year") << TPicks{{"ComboBox1", 1}, {"ComboBox3", 2}} << month;
        QTest::newRow("day and month") << TPicks{{"ComboBox1", 0}, {"ComboBox2", 6}} << year;
    }

    void startWithAListUnchosenPromptsAndComposesNothing() {
        QFETCH(TPicks, picks);
        QFETCH(QString, prompt);
        Show();
        Pick(picks);
        RecordMessages();
        const tolvenqui::TThaiString before = Memo()->Text();
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(shown_.size(), std::size_t{1});
        QCOMPARE(shown_.front().kind, TMessageKind::Prompt);
        QCOMPARE(shown_.front().text, prompt);
        QCOMPARE(Memo()->Text(), before);
    }

    void enterRightAfterStartAsksForTheDay() {
        Show();
        const TBoxAnswerer answerer(Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const TBoxSeen& seen = answerer.Seen();
        QTRY_VERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("TOLVENQUI"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.text, QString::fromUtf8("โปรดเลือกวันที่เกิดของคุณจากรายการ"));
        QCOMPARE(seen.buttons, QList<QString>{QStringLiteral("OK")});
        // The box belongs to the window, which it blocks with every other.
        QCOMPARE(seen.parent, form_.get());
        QCOMPARE(seen.transientParent, form_->windowHandle());
        QCOMPARE(seen.modality, Qt::ApplicationModal);
    }

    void startShowsTheReading_data() {
        QTest::addColumn<TPicks>("picks");
        QTest::addColumn<tolvenqui::TBirthCodes>("codes");
        QTest::newRow("Sunday, July, rat: codes 1, 1, 1")
            << TPicks{{"ComboBox1", 0}, {"ComboBox2", 6}, {"ComboBox3", 0}}
            << tolvenqui::TBirthCodes{1, 1, 1};
        QTest::newRow("Saturday, December, pig")
            << TPicks{{"ComboBox1", 6}, {"ComboBox2", 11}, {"ComboBox3", 11}}
            << tolvenqui::TBirthCodes{7, 1, 5};
    }

    void startShowsTheReading() {
        QFETCH(TPicks, picks);
        QFETCH(tolvenqui::TBirthCodes, codes);
        const TFixturePassages passages(*folder_, codes);
        Show();
        Pick(picks);
        QCOMPARE(form_->Codes(), codes);
        RecordMessages();
        auto* start = Find<QPushButton>("Button1");
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QVERIFY(shown_.empty());
        const std::string expected = passages.Expected();
        QVERIFY(expected.size() > tolvenqui::HeaderLine().size() + 45 * 10);
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()), QByteArray::fromStdString(expected));
        // With no screen reader active the focus stays, so Enter starts again.
        QVERIFY(!QAccessible::isActive());
        QCOMPARE(QApplication::focusWidget(), start);
        // Another start replaces the reading; it is never shown twice.
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()), QByteArray::fromStdString(expected));

        Memo()->selectAll();
        Memo()->copy();
        QCOMPARE(ThaiFromQString(QApplication::clipboard()->text()), expected);
    }

    // Enter held on the start button: the window system repeats the press while the reading is
    // composed, and every repeat would compose it again after the key is let go.
    void aHeldStartKeyComposesOneReading() {
        const tolvenqui::TBirthCodes codes{1, 1, 1};
        const TFixturePassages passages(*folder_, codes);
        Show();
        Pick({{"ComboBox1", 0}, {"ComboBox2", 6}, {"ComboBox3", 0}});
        auto* start = Find<QPushButton>("Button1");
        start->setFocus();
        const auto key = [start](QEvent::Type type, bool repeat, ulong time) {
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(start, &event);
        };
        key(QEvent::KeyPress, false, 10000);
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()),
                 QByteArray::fromStdString(passages.Expected()));
        Memo()->ReplaceText("x");
        for (ulong time = 10500; time < 12000; time += 33) {
            key(QEvent::KeyPress, true, time);
        }
        key(QEvent::KeyRelease, false, 12000);
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()), QByteArray("x"));
        key(QEvent::KeyPress, false, 60000);
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()),
                 QByteArray::fromStdString(passages.Expected()));
    }

    // Sunday, January, the rat (codes 1, 2, 1) from passages written here, against the reading
    // written out in full as the reader sees it: nothing in it comes from the program's plan or
    // composer. The first passages try each kind of line break, a NUL and an empty file.
    void startShowsTheWrittenOutReading() {
        using namespace std::string_literals;
        const std::vector<std::pair<std::string, std::string>> special = {
            {"1.zel", "ผู้เกิดวันอาทิตย์\r\nบรรทัดที่สอง"s},
            {"9.zel", "9\n"s},
            {"17.zel", "17\r"s},
            {"25.zel", "25"s},
            {"m4.zel", "m4\r\n"s},
            {"33.zel", "33\r\n\0ไม่แสดง\r\n"s},
            {"41.zel", ""s},
            {"49.zel", "49\r\n"s},
        };
        for (const auto& [name, text] : special) {
            folder_->Write(name, tolvenqui::Cp874FromUtf8(text));
        }
        for (const char* stem : {
                 "mo2",  "mo10", "mo18", "mo26", "h5",   "mo34", "mo42", "mo43", "yr1", "yr9",
                 "yr17", "yr25", "s4",   "yr33", "yr41", "yr49", "t17",  "t21",  "t32", "t43",
                 "t54",  "t65",  "t76",  "k11",  "k22",  "k33",  "k44",  "k55",  "k66", "k77",
                 "b22",  "b33",  "b44",  "b55",  "b66",  "b77",  "b11",
             }) {
            folder_->Write(std::string(stem) + ".zel", std::string(stem) + "\r\n");
        }
        Show();
        Pick({{"ComboBox1", 0}, {"ComboBox2", 0}, {"ComboBox3", 0}});
        RecordMessages();
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QVERIFY(shown_.empty());
        const std::string reading =
            " พัฒนาโปรแกรมโดยเภสัชกร Zorvak \r\n"
            "ผู้เกิดวันอาทิตย์\r\nบรรทัดที่สอง\r\n"
            "9\r\n"
            "17\r\n\r\n"
            "25\r\n"
            "m4\r\n\r\n"
            "33\r\n\r\n"
            "\r\n"
            "49\r\n\r\n"
            "mo2\r\n\r\n"
            "mo10\r\n\r\n"
            "mo18\r\n\r\n"
            "mo26\r\n\r\n"
            "h5\r\n\r\n"
            "mo34\r\n\r\n"
            "mo42\r\n\r\n"
            "mo43\r\n\r\n"
            "yr1\r\n\r\n"
            "yr9\r\n\r\n"
            "yr17\r\n\r\n"
            "yr25\r\n\r\n"
            "s4\r\n\r\n"
            "yr33\r\n\r\n"
            "yr41\r\n\r\n"
            "yr49\r\n\r\n"
            "t17\r\n\r\n"
            "t21\r\n\r\n"
            "t32\r\n\r\n"
            "t43\r\n\r\n"
            "t54\r\n\r\n"
            "t65\r\n\r\n"
            "t76\r\n\r\n"
            "k11\r\n\r\n"
            "k22\r\n\r\n"
            "k33\r\n\r\n"
            "k44\r\n\r\n"
            "k55\r\n\r\n"
            "k66\r\n\r\n"
            "k77\r\n\r\n"
            "b22\r\n\r\n"
            "b33\r\n\r\n"
            "b44\r\n\r\n"
            "b55\r\n\r\n"
            "b66\r\n\r\n"
            "b77\r\n\r\n"
            "b11\r\n\r\n";
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()),
                 QByteArray::fromStdString(tolvenqui::Cp874FromUtf8(reading)));
    }

    void aMissingPassageIsReportedAndTheWindowStaysUsable() {
        const tolvenqui::TBirthCodes codes{3, 4, 2};
        const TFixturePassages passages(*folder_, codes);
        const std::string& missing = passages.Plan()[9];
        passages.Remove(missing);
        Show();
        Pick({{"ComboBox1", 2}, {"ComboBox2", 2}, {"ComboBox3", 1}});
        QCOMPARE(form_->Codes(), codes);

        QSignalSpy frames(Find<TRxGIFAnimator>("RxGIFAnimator1"), &TRxGIFAnimator::FrameChanged);
        // Left open a while, so that the animation can be seen going on meanwhile.
        const TBoxAnswerer answerer(Qt::Key_Return, std::chrono::milliseconds(300));
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        const TBoxSeen& seen = answerer.Seen();
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("TOLVENQUI"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons.size(), 1);
        QCOMPARE(seen.parent, form_.get());
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.text, QStringLiteral("Cannot open file %1.")
                                .arg(QString::fromStdString(passages.Folder() + missing)));
        // The animation went on while the box was open.
        QVERIFY(frames.size() >= 2);

        const std::string partial = passages.Expected();
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()), QByteArray::fromStdString(partial));
        QVERIFY(partial.starts_with(tolvenqui::HeaderLine() + "\r\n"));

        passages.Restore(missing);
        RecordMessages();
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QVERIFY(shown_.empty());
        QCOMPARE(Memo()->Text(), passages.Expected());
        QVERIFY(Memo()->Text().size() > partial.size());
    }

    void button2EndsTheMessageLoop() {
        Show();
        // The click comes from inside the loop; closing the one window ends it, with 0.
        QTimer::singleShot(0, form_.get(), [this] {
            QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
    }

    void layOutKeepsTheReadingAreaAtTheBottom_data() {
        // Heights in designed pixels; the reading area's fewest lines are added to "least".
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("least");
        QTest::newRow("wide") << 1200 << 900 << false;
        QTest::newRow("designed") << 689 << 555 << false;
        QTest::newRow("narrow") << 500 << 900 << false;
        // Too short for the designed layout: the band keeps its height, the reading area shrinks.
        QTest::newRow("a little short") << 689 << 545 << false;
        QTest::newRow("a laptop at scale 2") << 640 << 375 << false;
        QTest::newRow("just its fewest lines") << 689 << 110 << true;
        // Shorter still: the window scrolls, as a narrow one does.
        QTest::newRow("small") << 400 << 150 << false;
    }

    void layOutKeepsTheReadingAreaAtTheBottom() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, least);
        const TDesignScale& s = form_->Scale();
        const int fewest = Memo()->HeightForLines(5);
        QVERIFY(fewest >= 5 * QFontMetrics(Memo()->font()).height());
        const QSize size(s(width), s(height) + (least ? fewest : 0));
        Show();
        form_->resize(size);
        QTRY_COMPARE(form_->size(), size);
        const QSize laidOut(s(580) + s(75), s(110) + fewest);
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_COMPARE(Client()->size(), laidOut.expandedTo(area->viewport()->size()));
        const QSize client = Client()->size();
        // Designed: the reading area 445 high at the bottom. Shorter: the band as designed.
        const bool designedFits = client.height() >= s(110) + s(445);
        const int bandHeight = designedFits ? client.height() - s(445) : s(110);
        QCOMPARE(Find<QWidget>("WallPaper1")->geometry(), QRect(0, 0, client.width(), bandHeight));
        QCOMPARE(Memo()->geometry(),
                 QRect(0, bandHeight, client.width(), client.height() - bandHeight));
        QVERIFY(Memo()->height() >= fewest);
        QVERIFY(Memo()->height() <= s(445));
        QCOMPARE(Find<QWidget>("Button2")->pos(), s(QPoint(580, 10)));
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), size.width() < laidOut.width());
        QTRY_COMPARE(area->verticalScrollBar()->isVisible(), size.height() < laidOut.height());
    }

    void aMaximisedStartPaintsNoScrollBar() {
        // As the program starts: shown at the size Qt picks, far smaller than the laid-out
        // area, then maximised on a screen that holds it all.
        auto* area = form_->findChild<QScrollArea*>();
        const TPaintRecorder recorder;
        form_->showMaximized();
        QTRY_VERIFY(recorder.Painted(Memo()->viewport()));
        QVERIFY(Client()->size().width() >= Client()->minimumSize().width());
        QVERIFY(Client()->size().height() >= Client()->minimumSize().height());
        for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            QVERIFY(!recorder.Painted(bar));
            QVERIFY(!bar->isVisible());
        }
    }

    void everyControlHasAThaiAccessibleName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("description");
        const auto row = [](const char* name, QAccessible::Role role, const char* spoken,
                            const char* description) {
            QTest::newRow(name) << QString::fromLatin1(name) << static_cast<int>(role)
                                << QString::fromUtf8(spoken) << QString::fromUtf8(description);
        };
        row("WallPaper1", QAccessible::Graphic, "ภาพพื้นหลัง", "ภาพตกแต่ง กระดาษสีฟ้าอ่อนลายหัวใจ");
        row("RxGIFAnimator1", QAccessible::Animation, "ภาพเคลื่อนไหว",
            "ภาพตกแต่ง วงแหวนสีทองหมุนรอบลูกโลก");
        row("Label1", QAccessible::StaticText, "วันเกิด", "");
        row("Label2", QAccessible::StaticText, "เดือนเกิด", "");
        row("Label3", QAccessible::StaticText, "ปีเกิด", "");
        row("Button1", QAccessible::Button, "เริ่มทำนาย", "แสดงคำทำนาย");
        row("ComboBox1", QAccessible::ComboBox, "วันเกิด", "วันในสัปดาห์ที่เกิด");
        row("ComboBox2", QAccessible::ComboBox, "เดือนเกิด", "เดือนที่เกิด");
        row("ComboBox3", QAccessible::ComboBox, "ปีเกิด", "ปีนักษัตรที่เกิด");
        row("Button2", QAccessible::Button, "ปิดโปรแกรม", "จบโปรแกรม");
        row("Memo1", QAccessible::EditableText, "คำทำนาย", "ข้อความคำทำนาย");
    }

    void everyControlHasAThaiAccessibleName() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, spoken);
        QFETCH(QString, description);
        Show();
        auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr && accessible->isValid());
        QCOMPARE(static_cast<int>(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        QVERIFY(!accessible->state().invisible);
    }

    void noControlIsLeftUnnamed() {
        Show();
        QList<QWidget*> controls = Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        controls += Find<TWallPaper>("WallPaper1")->findChildren<QWidget*>();
        QCOMPARE(controls.size(), 11);
        for (QWidget* control : controls) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            const QString spoken = accessible->text(QAccessible::Name);
            QVERIFY2(spoken.contains(QRegularExpression(QStringLiteral("[\u0E01-\u0E5B]"))),
                     qPrintable(control->objectName()));
        }
    }

    void eachLabelNamesItsList() {
        for (const auto& [label, list] :
             {std::pair{"Label1", "ComboBox1"}, std::pair{"Label2", "ComboBox2"},
              std::pair{"Label3", "ComboBox3"}}) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(Find<QLabel>(label));
            const auto labelled = accessible->relations(QAccessible::Labelled);
            QCOMPARE(labelled.size(), 1);
            QCOMPARE(labelled.first().first->object(), Find<QComboBox>(list));
        }
    }

    void aScreenReaderReadsTheReading() {
        Show();
        Memo()->ReplaceText(tolvenqui::Cp874FromUtf8("ดวงชะตา\r\nบรรทัดที่สอง"));
        Memo()->AppendBlock(tolvenqui::Cp874FromUtf8("ตอนต่อไป"));
        const QString shown = QString::fromUtf8("ดวงชะตา\nบรรทัดที่สอง\nตอนต่อไป");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Memo());
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), static_cast<int>(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QVERIFY(accessible->state().multiLine);
        QVERIFY(accessible->state().editable);
    }

    void aListOpensAndPicksFromTheKeyboard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("openKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("picked");
        QTest::newRow("Alt+Down, the third day")
            << "ComboBox1" << int(Qt::Key_Down) << int(Qt::AltModifier) << 2 << int(Qt::Key_Return)
            << 2;
        QTest::newRow("F4, the last month")
            << "ComboBox2" << int(Qt::Key_F4) << 0 << 12 << int(Qt::Key_Return) << 11;
        QTest::newRow("Space, the first year")
            << "ComboBox3" << int(Qt::Key_Space) << 0 << 0 << int(Qt::Key_Enter) << 0;
        QTest::newRow("Esc picks nothing")
            << "ComboBox1" << int(Qt::Key_F4) << 0 << 2 << int(Qt::Key_Escape) << -1;
    }

    void aListOpensAndPicksFromTheKeyboard() {
        QFETCH(QString, name);
        QFETCH(int, openKey);
        QFETCH(int, modifiers);
        QFETCH(int, downs);
        QFETCH(int, answer);
        QFETCH(int, picked);
        Show();
        QComboBox* list = List(name);
        list->setFocus();
        QTest::keyClick(list, static_cast<Qt::Key>(openKey),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->window()->isVisible());
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(view, Qt::Key_Down);
        }
        QTest::keyClick(view, static_cast<Qt::Key>(answer));
        QTRY_VERIFY(!view->window()->isVisible());
        QCOMPARE(list->currentIndex(), picked);
        QCOMPARE(QApplication::focusWidget(), list);
    }

    void theKeyboardAloneGivesAReading() {
        const tolvenqui::TBirthCodes codes{4, 3, 2};
        const TFixturePassages passages(*folder_, codes);
        Show();
        RecordMessages();
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        const auto expectFocus = [this](const char* name) {
            QTRY_COMPARE(QApplication::focusWidget(), Find<QWidget>(name));
        };
        expectFocus("Button1");
        press(Qt::Key_Tab);
        expectFocus("Memo1");
        press(Qt::Key_Tab);
        expectFocus("ComboBox1");
        // Wednesday: Alt+Down opens on the first row, three rows down, Enter.
        press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Down);
        }
        press(Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        press(Qt::Key_Tab);
        expectFocus("ComboBox2");
        // February, in the closed list: Down picks the next entry at once, from none the first.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        expectFocus("ComboBox3");
        // The ox: F4 opens, one row down, Enter.
        press(Qt::Key_F4);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(form_->Codes(), codes);
        // On past the close button, round to the start button, and Space starts.
        press(Qt::Key_Tab);
        expectFocus("Button2");
        press(Qt::Key_Tab);
        expectFocus("Button1");
        press(Qt::Key_Space);
        QVERIFY(shown_.empty());
        QCOMPARE(QByteArray::fromStdString(Memo()->Text()),
                 QByteArray::fromStdString(passages.Expected()));
        QVERIFY(form_->isVisible());
    }

    void zoomChangesOnlyTheReadingAreasFontSize_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("level");
        QTest::newRow("Ctrl+plus") << QStringList{"Ctrl++"} << 1;
        QTest::newRow("Ctrl+= twice") << QStringList{"Ctrl+=", "Ctrl+="} << 2;
        QTest::newRow("Ctrl+minus") << QStringList{"Ctrl+-"} << -1;
        QTest::newRow("Ctrl+0 returns to the start size")
            << QStringList{"Ctrl++", "Ctrl++", "Ctrl+0"} << 0;
        QTest::newRow("Ctrl+wheel") << QStringList{"Ctrl+wheel up", "Ctrl+wheel up"} << 2;
        QTest::newRow("Ctrl+wheel down") << QStringList{"Ctrl+wheel down"} << -1;
        QTest::newRow("while a list has the focus") << QStringList{"focus list", "Ctrl++"} << 1;
    }

    void zoomChangesOnlyTheReadingAreasFontSize() {
        QFETCH(QStringList, actions);
        QFETCH(int, level);
        ShowAtDesignedSize();
        Memo()->ReplaceText(tolvenqui::Cp874FromUtf8("ดวงชะตา\r\nบรรทัดที่สอง\r\n"));
        const int start = form_->Scale()(21);
        QCOMPARE(Memo()->font().pixelSize(), start);

        // Everything but the reading area and its own parts, as it stands before the zoom.
        struct TLook {
            QWidget* widget;
            QFont font;
            QRect geometry;
        };
        std::vector<TLook> before;
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            if (widget != Memo() && !Memo()->isAncestorOf(widget)) {
                before.push_back({widget, widget->font(), widget->geometry()});
            }
        }
        const QRect memoGeometry = Memo()->geometry();
        const tolvenqui::TThaiString text = Memo()->Text();
        const QFont memoFont = Memo()->font();

        for (const QString& action : actions) {
            if (action == QLatin1String("focus list")) {
                List(QStringLiteral("ComboBox1"))->setFocus();
            } else if (action.startsWith(QLatin1String("Ctrl+wheel"))) {
                const int delta = action.endsWith(QLatin1String("up")) ? 120 : -120;
                const QPointF at(Memo()->viewport()->rect().center());
                QWheelEvent wheel(at, Memo()->viewport()->mapToGlobal(at), QPoint(),
                                  QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(Memo()->viewport(), &wheel);
            } else {
                const QKeyCombination keys = QKeySequence(action)[0];
                QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
            }
        }

        QCOMPARE(Memo()->font().pixelSize(), TReadingMemo::ZoomedPixelSize(start, level));
        QCOMPARE(Memo()->font().family(), memoFont.family());
        QCOMPARE(Memo()->geometry(), memoGeometry);
        QCOMPARE(Memo()->Text(), text);
        for (const TLook& look : before) {
            QVERIFY2(look.widget->font() == look.font, qPrintable(look.widget->objectName()));
            QCOMPARE(look.widget->geometry(), look.geometry);
        }
    }
};

QTEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
