/*
 * Finds the word stops of a paragraph by merging line-break opportunities between Thai characters
 * with Qt's own word steps, so Thai written without spaces is divided too.
 */
#include "ui/ThaiWords.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

bool IsThai(QChar c) { return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B; }

}  // namespace

QList<int> ThaiWordBreaks(const QString& paragraph) {
    QList<int> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    // The finder returns -1 when it is done; a boundary at the very end is left out because no
    // character follows it to test.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < paragraph.size();
         at = finder.toNextBoundary()) {
        if (IsThai(paragraph[at - 1]) && IsThai(paragraph[at])) {
            breaks.append(static_cast<int>(at));
        }
    }
    return breaks;
}

QList<int> WordStops(const QString& paragraph) {
    const int end = static_cast<int>(paragraph.size());
    QList<int> stops = ThaiWordBreaks(paragraph);
    stops.append(0);
    stops.append(end);
    // Qt's own steps, which every editor of this toolkit takes for Latin words and spaces.
    QTextLayout layout(paragraph);
    for (int at = 0; at < end;) {
        // At least one position forward, so the loop ends even if the layout does not advance.
        const int next = std::max(at + 1, layout.nextCursorPosition(at, QTextLayout::SkipWords));
        stops.append(std::min(next, end));
        at = next;
    }
    // Callers search the stops by bisection, so they must be ascending. An empty paragraph adds 0
    // twice and keeps one.
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}
