#include "ui/Unit1.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/ReadingComposer.h"
#include "core/ReadingPlan.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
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

template <std::size_t N>
QComboBox* MakeList(const char* name, const std::array<std::string_view, N>& texts,
                    QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    for (const std::string_view text : texts) {
        list->addItem(ThaiLiteral(text));
    }
    list->setMaxVisibleItems(static_cast<int>(N));
    list->setCurrentIndex(-1);
    return list;
}

QPushButton* MakeButton(const char* name, std::string_view text, QWidget* parent) {
    auto* button = new QPushButton(ThaiLiteral(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A focused button answers Enter as well as Space.
    button->setAutoDefault(true);
    return button;
}

QLabel* MakeLabel(const char* name, std::string_view text, const TDesignScale& scale,
                  QWidget* band) {
    auto* label = new QLabel(ThaiLiteral(text), band);
    label->setObjectName(QString::fromLatin1(name));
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

// What a screen reader says for `widget`.
void Describe(QWidget* widget, std::string_view name, std::string_view description = {}) {
    widget->setAccessibleName(ThaiLiteral(name));
    widget->setAccessibleDescription(ThaiLiteral(description));
}

}  // namespace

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
    layout->addWidget(scrollArea_);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->installEventFilter(this);
    // In the window before any control is made, so each is measured in the window's font.
    scrollArea_->setWidget(client_);

    // Created first, so that the buttons and lists lie above it.
    WallPaper1 = new TWallPaper(client_);
    WallPaper1->setObjectName(QStringLiteral("WallPaper1"));
    WallPaper1->SetTile(QPixmap(QStringLiteral(":/wallpaper.bmp")));
    WallPaper1->setGeometry(scale_(QRect(0, 0, 689, kBandHeight)));

    Label1 = MakeLabel("Label1", "วันเกิด", scale_, WallPaper1);
    Label2 = MakeLabel("Label2", "เดือนเกิด", scale_, WallPaper1);
    Label3 = MakeLabel("Label3", "ปีเกิด", scale_, WallPaper1);
    Label1->setGeometry(scale_(QRect(150, 18, 37, 16)));
    Label2->setGeometry(scale_(QRect(152, 46, 49, 16)));
    Label3->setGeometry(scale_(QRect(152, 74, 30, 16)));

    RxGIFAnimator1 = new TRxGIFAnimator(WallPaper1);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->LoadFromFile(QStringLiteral(":/animation.gif"));
    RxGIFAnimator1->move(scale_(QPoint(388, 18)));

    Button1 = MakeButton("Button1", "เริ่มทำนาย", client_);
    Button1->setGeometry(scale_(QRect(60, 28, 75, 25)));
    ComboBox1 = MakeList("ComboBox1", kDays, client_);
    ComboBox2 = MakeList("ComboBox2", kMonths, client_);
    ComboBox3 = MakeList("ComboBox3", kYears, client_);
    const std::array<QComboBox*, 3> lists = {ComboBox1, ComboBox2, ComboBox3};
    // The designed width, or one column as wide as the longest entry needs where this system's
    // Thai font is wider than designed, so that no entry is cut off.
    int listWidth = scale_(103);
    for (QComboBox* list : lists) {
        list->setItemDelegate(new TListItemDelegate(ListRowHeight(*list, scale_), list));
        listWidth = std::max(listWidth, list->sizeHint().width());
    }
    ComboBox1->setGeometry(QRect(scale_(QPoint(204, 10)), QSize(listWidth, scale_(22))));
    ComboBox2->setGeometry(QRect(scale_(QPoint(204, 44)), QSize(listWidth, scale_(22))));
    ComboBox3->setGeometry(QRect(scale_(QPoint(204, 72)), QSize(listWidth, scale_(22))));
    Button2 = MakeButton("Button2", "ปิดโปรแกรม", client_);
    Button2->setGeometry(scale_(QRect(580, 10, 75, 25)));

    Memo1 = new TReadingMemo(client_);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->SetStartFont(scale_.Font(QStringLiteral("AngsanaUPC"), 21));
    Memo1->setGeometry(scale_(QRect(0, kBandHeight, 689, kMemoHeight)));
    Memo1->ReplaceText(tolvenqui::Cp874FromUtf8(kStartText));

    DescribeComponents();

    setTabOrder(Button1, Memo1);
    setTabOrder(Memo1, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox3);
    setTabOrder(ComboBox3, Button2);

    // The laid-out area reaches the right edge of Button2 and, below the band at its designed
    // height, a reading area of its fewest lines.
    client_->setMinimumSize(Button2->geometry().right() + 1,
                            scale_(kBandHeight) + Memo1->HeightForLines(kMemoLeastLines));
    client_->resize(scale_(QSize(689, kBandHeight + kMemoHeight)));
}

void TForm1::DescribeComponents() {
    Describe(WallPaper1, "ภาพพื้นหลัง", "ภาพตกแต่ง กระดาษสีฟ้าอ่อนลายหัวใจ");
    Describe(RxGIFAnimator1, "ภาพเคลื่อนไหว", "ภาพตกแต่ง วงแหวนสีทองหมุนรอบลูกโลก");
    Describe(Label1, "วันเกิด");
    Describe(Label2, "เดือนเกิด");
    Describe(Label3, "ปีเกิด");
    Describe(Button1, "เริ่มทำนาย", "แสดงคำทำนาย");
    Describe(ComboBox1, "วันเกิด", "วันในสัปดาห์ที่เกิด");
    Describe(ComboBox2, "เดือนเกิด", "เดือนที่เกิด");
    Describe(ComboBox3, "ปีเกิด", "ปีนักษัตรที่เกิด");
    Describe(Button2, "ปิดโปรแกรม", "จบโปรแกรม");
    Describe(Memo1, "คำทำนาย", "ข้อความคำทำนาย");
    Describe(Memo1->verticalScrollBar(), "เลื่อนคำทำนาย");
    Describe(Memo1->horizontalScrollBar(), "เลื่อนคำทำนายตามแนวนอน");
    Describe(scrollArea_->verticalScrollBar(), "เลื่อนหน้าต่าง");
    Describe(scrollArea_->horizontalScrollBar(), "เลื่อนหน้าต่างตามแนวนอน");
    // Each label names the list beside it.
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);
    Label3->setBuddy(ComboBox3);
}

void TForm1::ConnectHandlers() {
    // Handlers run on a user's pick only: activated is not emitted for programmatic changes.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::activated, this,
            [this] { RunHandler([this] { ComboBox3Change(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunHandler([this] { Button2Click(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayOut();
    }
    return QWidget::eventFilter(watched, event);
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
    tolvenqui::ComposeReading(tolvenqui::BuildReadingPlan(codes_), *Memo1, passageFolder_);
    // A screen reader announces the focused control only: the reading is read out at once and
    // can be read on by line or word. Without one, Enter on Button1 starts again.
    if (QAccessible::isActive()) {
        Memo1->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::Button2Click() { close(); }
