#pragma once

#include <QList>
#include <QString>

/// Where libthai breaks a paragraph between two Thai words: the line-break opportunities that
/// lie between two Thai characters, the same ones at which a long Thai line wraps. Ascending.
/// "สวัสดีครับ" gives {6}.
[[nodiscard]] QList<int> ThaiWordBreaks(const QString& paragraph);

/// Where each word of a paragraph starts, in ascending order: 0, every start of a word as Qt
/// steps by words (after the spaces behind a Latin word), every Thai word break, and the end.
/// "สวัสดีครับ ผม" gives {0, 6, 11, 13}.
[[nodiscard]] QList<int> WordStops(const QString& paragraph);
