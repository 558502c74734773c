#pragma once

#include <QString>
#include <string_view>

#include "core/CodePage874.h"

/// Code page 874 text with CR LF line breaks as a QString with "\n" line breaks; a lone CR or
/// LF stays as it is.
[[nodiscard]] QString ThaiToQString(std::string_view text);

/// The reverse of ThaiToQString: "\n" becomes CR LF and every character its code page 874
/// byte; a character the code page cannot hold becomes "?".
[[nodiscard]] tolvenqui::TThaiString ThaiFromQString(const QString& text);

/// The program's own Thai literals, written in UTF-8, as shown on screen.
[[nodiscard]] QString ThaiLiteral(std::string_view utf8);
