#include "ui/Application.h"

#include <QByteArray>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "ui/MessageBoxes.h"

QString ErrorReportText(std::string_view message) {
    // The message is ASCII around a path in UTF-8, as the core gives paths on every system.
    QString text =
        QString::fromUtf8(QByteArray(message.data(), static_cast<qsizetype>(message.size())));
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
    setApplicationVersion(QString::fromLatin1(kProjectVersion));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Names the menu entry, so the desktop shows its Thai name and icon for the window.
    setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

TDisplayGuard::TDisplayGuard() {
    Held().clear();
    previous_ = qInstallMessageHandler(&TDisplayGuard::Handle);
    guarding_ = true;
}

TDisplayGuard::~TDisplayGuard() { Release(); }

void TDisplayGuard::Release() {
    if (!guarding_) {
        return;
    }
    guarding_ = false;
    qInstallMessageHandler(previous_);
    std::vector<THeldMessage> held;
    held.swap(Held());
    for (const THeldMessage& message : held) {
        const auto text = [](const QByteArray& bytes) {
            return bytes.isNull() ? nullptr : bytes.constData();
        };
        const QMessageLogContext context(text(message.file), message.line, text(message.function),
                                         text(message.category));
        qt_message_output(message.type, context, message.text);
    }
}

std::vector<TDisplayGuard::THeldMessage>& TDisplayGuard::Held() {
    static std::vector<THeldMessage> held;
    return held;
}

QByteArray TDisplayGuard::NoDisplayLine() {
    QByteArrayList named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable)) {
            named.append(QByteArray(variable) + '=' + qgetenv(variable));
        }
    }
    if (named.isEmpty()) {
        return "tolvenqui: no display to open the window on: neither WAYLAND_DISPLAY nor DISPLAY "
               "is set; start it from a Wayland or X11 desktop session.";
    }
    return "tolvenqui: cannot open the window on the display (" + named.join(", ") +
           "); start it from a running Wayland or X11 desktop session.";
}

void TDisplayGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Only opening the display can fail fatally while the application object is made; a
        // return from here would abort.
        const QByteArray line = NoDisplayLine() + '\n';
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    Held().push_back({type, QByteArray(context.category), QByteArray(context.file),
                      QByteArray(context.function), context.line, text});
}
