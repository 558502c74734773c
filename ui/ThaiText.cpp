/*
 * Converts text between code page 874 bytes and Qt strings, changing line breaks on the way;
 * literals take the same route, from UTF-8 through the code page.
 */
#include "ui/ThaiText.h"

#include <QList>

QString ThaiToQString(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The bounds test keeps a CR in last place from reading beyond the text. A pair uses up
        // two bytes for one character, so four bytes "a\r\nb" become three characters.
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            result.append(u'\n');
            ++i;
        } else {
            // Every code point of code page 874 lies in the Basic Multilingual Plane.
            result.append(QChar(static_cast<char16_t>(tolvenqui::Cp874ToUnicode(byte))));
        }
    }
    return result;
}

tolvenqui::TThaiString ThaiFromQString(const QString& text) {
    tolvenqui::TThaiString result;
    result.reserve(static_cast<std::size_t>(text.size()) +
                   static_cast<std::size_t>(text.count(u'\n')));
    // Going by code points makes a surrogate pair one "?" rather than two.
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint == U'\n') {
            result.append("\r\n");
        } else {
            result.push_back(
                static_cast<char>(tolvenqui::Cp874FromUnicode(codePoint).value_or('?')));
        }
    }
    return result;
}

QString ThaiLiteral(std::string_view utf8) { return ThaiToQString(tolvenqui::Cp874FromUtf8(utf8)); }
