// Prints, as UTF-8 with "\n" line breaks, the reading a program shows for the list positions
// given: read from the passages beside that program (its path's links resolved).
//
//   tolvenqui_expected_reading <program> <day position> <month position> <year position>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/BirthCodes.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingPlan.h"
#include "ui/ThaiText.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: tolvenqui_expected_reading PROGRAM DAY MONTH YEAR\n", stderr);
        return 2;
    }
    const QFileInfo program(QString::fromLocal8Bit(argv[1]));
    const std::string folder =
        QFileInfo(program.canonicalFilePath()).absolutePath().toLocal8Bit().toStdString() + "/";
    const tolvenqui::TBirthCodes codes{tolvenqui::DayCodeFromIndex(std::atoi(argv[2])),
                                       tolvenqui::MonthCodeFromIndex(std::atoi(argv[3])),
                                       tolvenqui::YearCodeFromIndex(std::atoi(argv[4]))};
    tolvenqui::TMemoryDisplay display;
    tolvenqui::ComposeReading(tolvenqui::BuildReadingPlan(codes), display,
                              [&folder] { return folder; });
    const QByteArray text = ThaiToQString(display.Text()).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}
