#include "Application.h"

#include <QByteArray>
#include <QFile>
#include <QIcon>

#include "MessageBoxes.h"

QString ErrorReportText(std::string_view message) {
    // The message is ASCII around a path in the file system's own encoding.
    QString text =
        QFile::decodeName(QByteArray(message.data(), static_cast<qsizetype>(message.size())));
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        text.append(u'.');
    }
    return text;
}

void ShowErrorReport(const std::exception& error) {
    ShowMessage({TMessageKind::ErrorReport, ErrorReportText(error.what())});
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the name: a display name would be appended to every window title.
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Names the menu entry, so the desktop shows its Thai name and icon for the window.
    setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
