#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "ui/ThaiText.h"

namespace {

TMessageHook& Hook() {
    static TMessageHook hook;
    return hook;
}

}  // namespace

QWidget* MessageOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // Not yet or no longer active, as a compositor may decide: the first window that shows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) {
            return widget;
        }
    }
    return nullptr;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const TShownMessage& message, QWidget* owner) {
    const bool report = message.kind == TMessageKind::ErrorReport;
    // Transient for the window it belongs to, so that every window system keeps it above that
    // window and centres it there (the maximised window: the screen); modal for the whole
    // application all the same.
    auto box = std::make_unique<QMessageBox>(report ? QMessageBox::Critical : QMessageBox::NoIcon,
                                             QString::fromLatin1(kApplicationTitle), message.text,
                                             QMessageBox::NoButton, owner);
    box->setWindowModality(Qt::ApplicationModal);
    if (report) {
        // The stop icon says "error" to those who see it; a screen reader says it too.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                label->setAccessibleName(ThaiLiteral("ข้อผิดพลาด"));
            }
        }
    }
    box->setTextFormat(Qt::PlainText);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    if (!report) {
        ok->setText(QStringLiteral("OK"));
    }
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

void ShowMessage(const TShownMessage& message) {
    if (const TMessageHook& hook = Hook()) {
        hook(message);
        return;
    }
    MakeMessageBox(message, MessageOwner())->exec();
}

void SetMessageHook(TMessageHook hook) { Hook() = std::move(hook); }
