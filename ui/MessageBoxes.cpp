#include "ui/MessageBoxes.h"

#include <QPushButton>
#include <utility>

namespace {

TMessageHook& Hook() {
    static TMessageHook hook;
    return hook;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const TShownMessage& message) {
    const bool report = message.kind == TMessageKind::ErrorReport;
    // No parent: the box belongs to the application, blocks every window and is centred on
    // the screen.
    auto box = std::make_unique<QMessageBox>(report ? QMessageBox::Critical : QMessageBox::NoIcon,
                                             QString::fromLatin1(kApplicationTitle), message.text);
    box->setWindowModality(Qt::ApplicationModal);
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
    MakeMessageBox(message)->exec();
}

void SetMessageHook(TMessageHook hook) { Hook() = std::move(hook); }
