#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "core/ReadingComposer.h"
#include "core/ReadingPlan.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/PressGate.h"
#include "ui/ReadingMemo.h"
#include "ui/RxGIFAnimator.h"
#include "ui/ThaiText.h"
#include "ui/WallPaper.h"

namespace {

constexpr std::string_view kCaption =
    "โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  Tolvenqui Release 0.01b";
constexpr std::string_view kStartText = "พัฒนาโปรแกรมโดยเภสัชกร Zorvak \r\n";

constexpr std::array<std::string_view, 7> kDays = {
    "วันอาทิตย์", "วันจันทร์", "วันอังคาร", "วันพุธ", "วันพฤหัสบดี", "วันศุกร์", "วันเสาร์",
};
constexpr std::array<std::string_view, 12> kMonths = {
    "เดือนมกราคม",  "เดือนกุมภาพันธ์", "เดือนมีนาคม",  "เดือนเมษายน", "เดือนพฤษภาคม",  "เดือนมิถุนายน",
    "เดือนกรกฎาคม", "เดือนสิงหาคม",  "เดือนกันยายน", "เดือนตุลาคม",  "เดือนพฤศจิกายน", "เดือนธันวาคม",
};
constexpr std::array<std::string_view, 12> kYears = {
    "ปีชวด",   "ปีฉลู",   "ปีขาล", "ปีเถาะ", "ปีมะโรง", "ปีมะเส็ง",
    "ปีมะเมีย", "ปีมะแม", "ปีวอก", "ปีระกา", "ปีจอ",    "ปีกุน",
};

constexpr int kBandHeight = 110;
constexpr int kMemoHeight = 445;
// The fewest lines the reading area shows when the window is too short for its designed height.
constexpr int kMemoLeastLines = 5;
constexpr int kListItemHeight = 14;
// How long the window waits, after it is first shown maximised, for a window manager to do it.
constexpr std::chrono::milliseconds kMaximiseWait{500};

// Gives every row of a list's drop-down the same designed height.
class TListItemDelegate final : public QStyledItemDelegate {
  public:
    TListItemDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

// The designed row height, or more where this system's Thai font stacks its marks higher: a
// row must never cut off a tone mark.
int ListRowHeight(const QComboBox& list, const TDesignScale& scale) {
    int height = scale(kListItemHeight);
    for (int i = 0; i < list.count(); ++i) {
        QTextLayout layout(list.itemText(i), list.font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        height = std::max(height, static_cast<int>(std::ceil(line.height())));
    }
    return height;
}

// A drop-down list whose rows take their height when it first opens: measuring every entry's
// line, and making the drop-down's view that holds the rows, wait until someone opens it rather
// than delay the window's first paint.
class TBirthList final : public QComboBox {
  public:
    TBirthList(const TDesignScale& scale, QWidget* parent) : QComboBox(parent), scale_(scale) {}

    // Typing a letter on the closed list searches through its drop-down's hidden view, which
    // then tells screen readers that its hidden entries take the focus; a screen reader follows
    // the focus there and hears no later change of the list. The view keeps quiet through such a
    // search (a printable key other than Space, which opens the drop-down): the drop-down takes
    // the list's current entry anew whenever it opens.
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const bool searches = !view()->isVisible() && !typed.isEmpty() && typed.front().isPrint() &&
                              event->key() != Qt::Key_Space;
        const QSignalBlocker quiet(searches ? view()->selectionModel() : nullptr);
        QComboBox::keyPressEvent(event);
    }

    void showPopup() override {
        // On Wayland a drop-down needs an input seat. A compositor that offers none (headless
        // weston) never gives the window the keyboard focus, and Qt's Wayland client crashes
        // there as the drop-down opens, resetting an input method for the missing seat; a screen
        // reader's or a test's "open" is refused instead. With a seat, any key or click that
        // opens the list has given the window the focus first.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
            QGuiApplication::focusWindow() == nullptr) {
            return;
        }
        if (!rowsMeasured_) {
            rowsMeasured_ = true;
            setItemDelegate(new TListItemDelegate(ListRowHeight(*this, scale_), this));
        }
        QComboBox::showPopup();
    }

  private:
    TDesignScale scale_;
    bool rowsMeasured_ = false;
};

QComboBox* MakeList(std::span<const std::string_view> entries, const TDesignScale& scale,
                    QWidget* parent) {
    auto* list = new TBirthList(scale, parent);
    list->setEditable(false);
    for (const std::string_view entry : entries) {
        list->addItem(ThaiLiteral(entry));
    }
    list->setMaxVisibleItems(static_cast<int>(entries.size()));
    list->setCurrentIndex(-1);
    return list;
}

QPushButton* MakeButton(std::string_view text, QWidget* parent) {
    auto* button = new QPushButton(ThaiLiteral(text), parent);
    // A focused button answers Enter as well as Space.
    button->setAutoDefault(true);
    return button;
}

QLabel* MakeLabel(std::string_view text, const TDesignScale& scale, QWidget* band) {
    auto* label = new QLabel(ThaiLiteral(text), band);
    QFont font = scale.Font(QStringLiteral("MS Sans Serif"), 13);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    // Transparent: no background of its own, so the band shows around the letters.
    label->setAutoFillBackground(false);
    return label;
}

// Every control of the window: each of its facts stands here once.
constexpr std::array<TControlDesign, 11> kControls = {{
    {.name = "WallPaper1",
     .kind = TControlKind::WallPaper,
     .accessibleName = "ภาพพื้นหลัง",
     .description = "ภาพตกแต่ง กระดาษสีฟ้าอ่อนลายหัวใจ",
     .designed = {0, 0, 689, kBandHeight}},
    {.name = "Label1",
     .kind = TControlKind::Label,
     .text = "วันเกิด",
     .designed = {150, 18, 37, 16},
     .buddy = "ComboBox1"},
    {.name = "Label2",
     .kind = TControlKind::Label,
     .text = "เดือนเกิด",
     .designed = {152, 46, 49, 16},
     .buddy = "ComboBox2"},
    {.name = "Label3",
     .kind = TControlKind::Label,
     .text = "ปีเกิด",
     .designed = {152, 74, 30, 16},
     .buddy = "ComboBox3"},
    {.name = "RxGIFAnimator1",
     .kind = TControlKind::Animation,
     .accessibleName = "ภาพเคลื่อนไหว",
     .description = "ภาพตกแต่ง วงแหวนสีทองหมุนรอบลูกโลก",
     .designed = {388, 18, 60, 60}},
    {.name = "Button1",
     .kind = TControlKind::Button,
     .text = "เริ่มทำนาย",
     .description = "แสดงคำทำนาย",
     .designed = {60, 28, 75, 25}},
    {.name = "ComboBox1",
     .kind = TControlKind::List,
     .entries = kDays,
     .description = "วันในสัปดาห์ที่เกิด",
     .designed = {204, 10, 103, 22}},
    {.name = "ComboBox2",
     .kind = TControlKind::List,
     .entries = kMonths,
     .description = "เดือนที่เกิด",
     .designed = {204, 44, 103, 22}},
    {.name = "ComboBox3",
     .kind = TControlKind::List,
     .entries = kYears,
     .description = "ปีนักษัตรที่เกิด",
     .designed = {204, 72, 103, 22}},
    {.name = "Button2",
     .kind = TControlKind::Button,
     .text = "ปิดโปรแกรม",
     .description = "จบโปรแกรม",
     .designed = {580, 10, 75, 25}},
    {.name = "Memo1",
     .kind = TControlKind::Memo,
     .text = kStartText,
     .accessibleName = "คำทำนาย",
     .description = "ข้อความคำทำนาย",
     .designed = {0, kBandHeight, 689, kMemoHeight}},
}};

// The control the table made under `name`.
template <typename T>
T* Made(const QWidget& client, const char* name) {
    T* control = client.findChild<T*>(QLatin1String(name));
    Q_ASSERT(control != nullptr);
    return control;
}

const TControlDesign& DesignOf(std::string_view name) {
    const auto* design = std::find_if(kControls.begin(), kControls.end(),
                                      [name](const TControlDesign& d) { return d.name == name; });
    Q_ASSERT(design != kControls.end());
    return *design;
}

// What a screen reader calls a control: its own name, else what it says, else, for a list, the
// text of the label that names it.
std::string_view SpokenName(const TControlDesign& design) {
    if (!design.accessibleName.empty()) {
        return design.accessibleName;
    }
    if (!design.text.empty()) {
        return design.text;
    }
    const auto* label =
        std::find_if(kControls.begin(), kControls.end(), [&design](const TControlDesign& d) {
            return d.buddy != nullptr && std::string_view(d.buddy) == design.name;
        });
    return label != kControls.end() ? label->text : std::string_view();
}

// What a screen reader says for `widget`.
void Describe(QWidget* widget, std::string_view name, std::string_view description = {}) {
    widget->setAccessibleName(ThaiLiteral(name));
    widget->setAccessibleDescription(ThaiLiteral(description));
}

}  // namespace

std::span<const TControlDesign> ControlDesigns() { return kControls; }

TForm1::TForm1(tolvenqui::TFolderSource passageFolder, QWidget* parent)
    : QWidget(parent), scale_(TDesignScale::Measure()), passageFolder_(std::move(passageFolder)) {
    InstallAccessibleInterfaces();
    setWindowTitle(ThaiLiteral(kCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setFont(scale_.Font(QStringLiteral("MS Sans Serif"), 11));
    CreateComponents();
    ConnectHandlers();
    move(151, 125);
    Button1->setFocus();
}

void TForm1::CreateComponents() {
    // The client area scrolls once the window is smaller than the laid-out controls.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->installEventFilter(this);
    layout->addWidget(scrollArea_);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->installEventFilter(this);
    // In the window before any control is made, so each is measured in the window's font.
    scrollArea_->setWidget(client_);

    QList<QComboBox*> lists;
    for (const TControlDesign& design : kControls) {
        QWidget* control = MakeControl(design);
        control->setObjectName(QLatin1String(design.name));
        if (design.kind == TControlKind::Animation) {
            control->move(scale_(design.designed.topLeft()));  // at its picture's own size
        } else {
            control->setGeometry(scale_(design.designed));
        }
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            lists.append(list);
        }
    }
    Button1 = Made<QPushButton>(*client_, "Button1");
    ComboBox1 = Made<QComboBox>(*client_, "ComboBox1");
    ComboBox2 = Made<QComboBox>(*client_, "ComboBox2");
    ComboBox3 = Made<QComboBox>(*client_, "ComboBox3");
    Button2 = Made<QPushButton>(*client_, "Button2");
    Memo1 = Made<TReadingMemo>(*client_, "Memo1");

    // The designed width, or one column as wide as the longest entry needs where this system's
    // Thai font is wider than designed, so that no entry is cut off.
    int listWidth = 0;
    for (QComboBox* list : lists) {
        listWidth = std::max({listWidth, list->width(), list->sizeHint().width()});
    }
    for (QComboBox* list : lists) {
        list->resize(listWidth, list->height());
    }

    DescribeComponents();

    const std::array<QWidget*, 6> tabOrder = {Button1,   Memo1,     ComboBox1,
                                              ComboBox2, ComboBox3, Button2};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The laid-out area reaches the right edge of Button2 and, below the band at its designed
    // height, a reading area of its fewest lines.
    client_->setMinimumSize(Button2->geometry().right() + 1,
                            scale_(kBandHeight) + Memo1->HeightForLines(kMemoLeastLines));
    client_->resize(
        scale_(DesignOf("WallPaper1").designed.united(DesignOf("Memo1").designed).size()));
}

QWidget* TForm1::MakeControl(const TControlDesign& design) {
    switch (design.kind) {
        case TControlKind::WallPaper: {
            auto* band = new TWallPaper(client_);
            band->SetTile(QPixmap(QStringLiteral(":/wallpaper.bmp")));
            WallPaper1 = band;
            return band;
        }
        case TControlKind::Label:
            return MakeLabel(design.text, scale_, WallPaper1);
        case TControlKind::Animation: {
            auto* animator = new TRxGIFAnimator(WallPaper1);
            animator->LoadFromFile(QStringLiteral(":/animation.gif"));
            return animator;
        }
        case TControlKind::Button:
            return MakeButton(design.text, client_);
        case TControlKind::List:
            return MakeList(design.entries, scale_, client_);
        case TControlKind::Memo: {
            auto* memo = new TReadingMemo(client_);
            memo->SetStartFont(scale_.Font(QStringLiteral("AngsanaUPC"), 21));
            memo->ReplaceText(tolvenqui::Cp874FromUtf8(design.text));
            return memo;
        }
    }
    Q_UNREACHABLE();
}

void TForm1::DescribeComponents() {
    for (const TControlDesign& design : kControls) {
        auto* control = Made<QWidget>(*client_, design.name);
        Describe(control, SpokenName(design), design.description);
        if (design.buddy != nullptr) {
            static_cast<QLabel*>(control)->setBuddy(Made<QWidget>(*client_, design.buddy));
        }
    }
    Describe(Memo1->verticalScrollBar(), "เลื่อนคำทำนาย");
    Describe(Memo1->horizontalScrollBar(), "เลื่อนคำทำนายตามแนวนอน");
    Describe(scrollArea_->verticalScrollBar(), "เลื่อนหน้าต่าง");
    Describe(scrollArea_->horizontalScrollBar(), "เลื่อนหน้าต่างตามแนวนอน");
}

void TForm1::ConnectHandlers() {
    // Handlers run on a user's pick only: activated is not emitted for programmatic changes.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox3Change(); }); });
    // A held Enter or a burst of presses made while a reading is composed starts at most one
    // more reading, not one for each.
    auto* button1Gate = new TPressGate(*Button1);
    connect(Button1, &QPushButton::clicked, this, [this, button1Gate] {
        button1Gate->Run([this] { RunHandler([this] { Button1Click(); }); });
    });
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunHandler([this] { Button2Click(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_ && event->type() == QEvent::Resize) {
        ShowScrollBarsAsNeeded();
    }
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayOut();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(shownBefore_, true) || !isMaximized()) {
        return;
    }
    // Maximising is a request to the window manager; where there is none, the window would
    // stay at the small size Qt gave it, with scroll bars.
    QTimer::singleShot(kMaximiseWait, this,
                       [this, shown = size()] { TakeScreenUnlessResizedFrom(shown); });
}

void TForm1::TakeScreenUnlessResizedFrom(QSize shown) {
    if (size() != shown || !isVisible()) {
        return;  // maximised, or sized by the user or a window manager: left as it is
    }
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    setGeometry(area.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                              client.right() - frame.right(), client.bottom() - frame.bottom()));
}

void TForm1::ShowScrollBarsAsNeeded() {
    // The scroll area hides bars it no longer needs only in a queued call, after the next paint:
    // a window first shown at a small size and then maximised would paint both bars over its
    // edges. Whether they are needed at all is decided here, at once.
    const QSize area = scrollArea_->size();
    const QSize laidOut = client_->minimumSize();
    const Qt::ScrollBarPolicy policy =
        area.width() >= laidOut.width() && area.height() >= laidOut.height()
            ? Qt::ScrollBarAlwaysOff
            : Qt::ScrollBarAsNeeded;
    scrollArea_->setHorizontalScrollBarPolicy(policy);
    scrollArea_->setVerticalScrollBarPolicy(policy);
}

void TForm1::LayOut() {
    // The reading area keeps its designed height at the bottom and the band takes the rest.
    // Where that would cut into the band (a laptop at a high scale factor), the band keeps its
    // designed height and the reading area takes what is left, so that all of it, with its
    // scroll bar, stays in sight instead of the whole window scrolling.
    const int width = client_->width();
    const int bandHeight = std::max(scale_(kBandHeight), client_->height() - scale_(kMemoHeight));
    Memo1->setGeometry(0, bandHeight, width, client_->height() - bandHeight);
    WallPaper1->setGeometry(0, 0, width, bandHeight);
}

void TForm1::ComboBox1Change() {
    codes_.day = tolvenqui::DayCodeFromIndex(ComboBox1->currentIndex());
}

void TForm1::ComboBox2Change() {
    codes_.month = tolvenqui::MonthCodeFromIndex(ComboBox2->currentIndex());
}

void TForm1::ComboBox3Change() {
    codes_.year = tolvenqui::YearCodeFromIndex(ComboBox3->currentIndex());
}

void TForm1::Button1Click() {
    // A list the user has not picked from yet counts as unchosen: a reading for a birth date
    // never chosen would be a wrong result.
    const std::array<std::pair<const QComboBox*, std::string_view>, 3> prompts = {{
        {ComboBox1, "โปรดเลือกวันที่เกิดของคุณจากรายการ"},
        {ComboBox2, "โปรดเลือกเดือนที่เกิด"},
        {ComboBox3, "โปรดเลือกปีที่เกิด"},
    }};
    for (const auto& [list, prompt] : prompts) {
        if (list->currentIndex() < 0) {
            ShowMessage({TMessageKind::Prompt, ThaiLiteral(prompt)});
            return;
        }
    }
    // A screen reader announces the focused control only: the reading is read out at once and
    // can be read on by line or word. Without one, Enter on Button1 starts again. The reading's
    // caret moves while it is written are told only once it has the focus, so that the screen
    // reader announces it as it does when a user tabs into it.
    const TCaretHold hold(Memo1);
    tolvenqui::ComposeReading(tolvenqui::BuildReadingPlan(codes_), *Memo1, passageFolder_);
    if (QAccessible::isActive()) {
        Memo1->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::Button2Click() { close(); }
