// What a Debian system gives the program and Windows does not, set up as the application
// starts: libthai's word dictionary, the Thai fonts mapped for the families the window asks
// for, and the style the window is drawn in on Linux. Built into every Windows program that
// links the window, tests included, so that they see the window as the program shows it.
#include <windows.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

// libthai looks for its dictionary in this variable before its built-in Unix folder. It opens
// the file through the C library's 8-bit names, so the short form of the folder keeps a Thai
// folder name readable on a Windows set to any code page.
void PointLibthaiAtItsDictionary(const QString& folder) {
    if (!qEnvironmentVariableIsEmpty("LIBTHAI_DICTDIR")) {
        return;
    }
    const std::wstring wide = QDir::toNativeSeparators(folder).toStdWString();
    std::wstring shortened(MAX_PATH, L'\0');
    const DWORD length =
        ::GetShortPathNameW(wide.c_str(), shortened.data(), static_cast<DWORD>(shortened.size()));
    QByteArray path = QDir::toNativeSeparators(folder).toLocal8Bit();
    if (length > 0 && length < shortened.size()) {
        shortened.resize(length);
        path = QString::fromStdWString(shortened).toLocal8Bit();
    }
    qputenv("LIBTHAI_DICTDIR", path);
}

void PrepareWindowsEdition() {
    const QString folder = QCoreApplication::applicationDirPath();
    PointLibthaiAtItsDictionary(folder + QStringLiteral("/dictionary"));
    // Fonts and styles belong to an application with a window system.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }

    // The fonts a Debian system has for the window, used where Windows has not the family,
    // the way fontconfig maps them there.
    const QDir fonts(folder + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
    QFont::insertSubstitutions(QStringLiteral("AngsanaUPC"), {QStringLiteral("Kinnari")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Loma")});
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(PrepareWindowsEdition)
