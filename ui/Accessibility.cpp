#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "ui/ReadingMemo.h"
#include "ui/ThaiWords.h"
#include "ui/Unit1.h"

namespace {

using TRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;
using TSpan = std::pair<int, int>;

// Tells screen readers of each change of a drop-down list's picked entry, as a change of its
// text (see TListAccessible): the new entry inserted before the old one, then the old one
// removed. A pick in the open drop-down gives the list the focus back before it changes, and the
// focus announcement, made once the screen reader gets to it, already says the new entry: a
// change in the same turn of the event loop as that return is not told twice.
class TListChangeTeller final : public QObject {
  public:
    static constexpr QLatin1StringView kName{"TListChangeTeller"};

    explicit TListChangeTeller(QComboBox* list) : QObject(list), shown_(list->currentText()) {
        setObjectName(kName);
        list->installEventFilter(this);
        connect(list, &QComboBox::currentTextChanged, this, &TListChangeTeller::Tell);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            backFromDropDown_ = true;
            QMetaObject::invokeMethod(
                this, [this] { backFromDropDown_ = false; }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Tell(const QString& text) {
        QObject* list = parent();
        const QString old = std::exchange(shown_, text);
        if (backFromDropDown_) {
            return;
        }
        if (!text.isEmpty()) {
            QAccessibleTextInsertEvent inserted(list, 0, text);
            QAccessible::updateAccessibility(&inserted);
        }
        if (!old.isEmpty()) {
            QAccessibleTextRemoveEvent removed(list, static_cast<int>(text.size()), old);
            QAccessible::updateAccessibility(&removed);
        }
    }

    QString shown_;
    bool backFromDropDown_ = false;
};

// A drop-down list without typing. Qt names such a list by its picked entry on Linux and finds
// its label only beside it; this one keeps the name it was given (its label's text) and offers
// the picked entry as its value and as its text, which a change announces.
//
// A screen reader speaks a change of a closed list only from its text: Qt's own notice of the
// new value (a name change and a selection change) reaches Orca as a name that did not change
// and a selection it cannot read. Orca speaks an inserted text that is also the text's
// selection, so while the list has the focus its picked entry is its selected text, as a focused
// drop-down list shows it highlighted; and the old entry is removed only after the new one is
// inserted: a removal first would be spoken as a selection deleted.
class TListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {
        // One teller for a list, should Qt ever make its interface anew.
        if (list->findChild<QObject*>(TListChangeTeller::kName, Qt::FindDirectChildrenOnly) ==
            nullptr) {
            new TListChangeTeller(list);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? List()->currentText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.hasPopup = true;
        const QWidget* popup = QApplication::activePopupWidget();
        state.expanded = popup != nullptr && popup->parentWidget() == List();
        return state;
    }

    // The entries, in the drop-down's view, as Qt's own list offers them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }

    TRelations relations(QAccessible::Relation match) const override {
        TRelations relations = QAccessibleWidget::relations(match);
        if (!match.testFlag(QAccessible::Label)) {
            return relations;
        }
        for (QLabel* label : List()->window()->findChildren<QLabel*>()) {
            if (label->buddy() != List()) {
                continue;
            }
            QAccessibleInterface* named = QAccessible::queryAccessibleInterface(label);
            const bool known = std::any_of(relations.begin(), relations.end(), [named](auto r) {
                return r.first == named && r.second.testFlag(QAccessible::Label);
            });
            if (!known) {
                relations.append({named, QAccessible::Label});
            }
        }
        return relations;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (state().expanded) {
            List()->hidePopup();
        } else {
            List()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

    // The picked entry as a text of its own, read-only.
    QString text(int start, int end) const override {
        return List()->currentText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(List()->currentText().size()); }
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = index < selectionCount() ? characterCount() : 0;
    }
    int selectionCount() const override {
        return List()->hasFocus() && characterCount() > 0 ? 1 : 0;
    }
    void addSelection(int /*start*/, int /*end*/) override {}
    void removeSelection(int /*index*/) override {}
    void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

// The reading area. Its words are those Ctrl+Left and Ctrl+Right step by, Thai words included;
// each runs from its start to the next word's start (spaces, and at a paragraph's end its line
// break, belong to the word before them). Its lines are the lines as wrapped on screen.
class TReadingAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit TReadingAccessible(TReadingMemo* memo)
        : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? text(0, characterCount())
                                          : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.editable = !Memo()->isReadOnly();
        state.readOnly = Memo()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(int start, int end) const override {
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(Clamp(start));
        cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    }
    int characterCount() const override { return Memo()->document()->characterCount() - 1; }

    int cursorPosition() const override { return Memo()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = Memo()->textCursor();
        cursor.setPosition(Clamp(position));
        Memo()->setTextCursor(cursor);
    }
    int selectionCount() const override { return Memo()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = Memo()->textCursor();
        *start = *end = 0;
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            QTextCursor cursor = Memo()->textCursor();
            cursor.clearSelection();
            Memo()->setTextCursor(cursor);
        }
    }
    void setSelection(int /*index*/, int start, int end) override {
        QTextCursor cursor = Memo()->textCursor();
        cursor.setPosition(Clamp(start));
        cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        Memo()->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(Clamp(offset));
        QRect rect = Memo()->cursorRect(cursor);
        rect.setWidth(
            std::max(1, Memo()->fontMetrics().horizontalAdvance(text(offset, offset + 1))));
        return {Memo()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Memo()->viewport()->mapFromGlobal(point);
        if (!Memo()->viewport()->rect().contains(local)) {
            return -1;
        }
        return Memo()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int start, int /*end*/) override {
        setCursorPosition(start);
        Memo()->ensureCursorVisible();
    }
    QString attributes(int /*offset*/, int* start, int* end) const override {
        // One font and colour throughout: one run without attributes of its own.
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        if (!OwnBoundary(boundary)) {
            return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
        }
        return Give(Span(offset, boundary), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (!OwnBoundary(boundary)) {
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
        }
        const TSpan at = Span(offset, boundary);
        return Give(at.first > 0 ? Span(at.first - 1, boundary) : TSpan{0, 0}, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (!OwnBoundary(boundary)) {
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
        }
        const TSpan at = Span(offset, boundary);
        const int count = characterCount();
        return Give(at.second < count ? Span(at.second, boundary) : TSpan{count, count}, start,
                    end);
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (Memo()->isReadOnly()) {
            return;
        }
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(Clamp(start));
        cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

  private:
    TReadingMemo* Memo() const { return static_cast<TReadingMemo*>(widget()); }

    int Clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    static bool OwnBoundary(QAccessible::TextBoundaryType boundary) {
        return boundary == QAccessible::WordBoundary || boundary == QAccessible::LineBoundary;
    }

    QString Give(TSpan span, int* start, int* end) const {
        *start = span.first;
        *end = span.second;
        return text(span.first, span.second);
    }

    TSpan Span(int offset, QAccessible::TextBoundaryType boundary) const {
        const int count = characterCount();
        offset = Clamp(offset);
        const QTextBlock block = Memo()->document()->findBlock(offset);
        const int base = block.position();
        const int length = block.length() - 1;
        // A paragraph's line break belongs to its last word and line; the last has none.
        const int last = std::min(length + 1, count - base);
        QList<int> bounds =
            boundary == QAccessible::WordBoundary ? WordStops(block.text()) : LineStarts(block);
        if (bounds.size() > 1 && bounds.back() == length) {
            bounds.removeLast();
        }
        bounds.append(last);
        const int within = offset - base;
        const auto after = std::upper_bound(bounds.begin(), bounds.end(), within);
        if (after == bounds.end()) {
            return {count, count};  // the end of the text
        }
        return {base + *(after - 1), base + *after};
    }

    // Where each line of a paragraph starts as wrapped on screen, and its end.
    QList<int> LineStarts(const QTextBlock& block) const {
        // Lays the paragraph out if the view has not yet needed it.
        Memo()->document()->documentLayout()->blockBoundingRect(block);
        QList<int> starts{0};
        if (const QTextLayout* layout = block.layout()) {
            for (int i = 1; i < layout->lineCount(); ++i) {
                starts.append(layout->lineAt(i).textStart());
            }
        }
        starts.append(block.length() - 1);
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        return starts;
    }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TForm1::staticMetaObject.className())) {
        // A top-level window of its own, which screen readers present as a frame.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String(TReadingMemo::staticMetaObject.className())) {
        return new TReadingAccessible(static_cast<TReadingMemo*>(object));
    }
    if (className == QLatin1String(QComboBox::staticMetaObject.className())) {
        auto* list = static_cast<QComboBox*>(object);
        if (!list->isEditable()) {
            return new TListAccessible(list);
        }
    }
    return nullptr;
}

// The control whose caret moves are held back, and the update handler that was there before.
QWidget* heldText = nullptr;
QAccessible::UpdateHandler handlerBefore = nullptr;

// Passes an event on as if no handler of ours were installed.
void PassOn(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(handlerBefore);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ours);
}

void HoldCaretMoves(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextCaretMoved && event->object() == heldText) {
        return;
    }
    PassOn(event);
}

}  // namespace

TCaretHold::TCaretHold(QWidget* text) : text_(heldText == nullptr ? text : nullptr) {
    if (text_ != nullptr) {
        heldText = text_;
        handlerBefore = QAccessible::installUpdateHandler(&HoldCaretMoves);
    }
}

TCaretHold::~TCaretHold() {
    if (text_ == nullptr) {
        return;
    }
    QAccessible::installUpdateHandler(handlerBefore);
    heldText = nullptr;
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text_);
    if (QAccessibleTextInterface* caret =
            accessible != nullptr ? accessible->textInterface() : nullptr) {
        QAccessibleTextCursorEvent moved(text_, caret->cursorPosition());
        QAccessible::updateAccessibility(&moved);
    }
}

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeAccessible);
        return true;
    }();
    (void)installed;
}
