// Prints one whole reading as UTF-8, composed exactly as the window composes it, for the
// library's editors and reviewers: tolvenqui_reading DAY MONTH YEAR [FOLDER]
// The three codes are birth codes from 1 to 7; FOLDER defaults to the built library.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "core/CodePage874.h"
#include "core/ReadingComposer.h"
#include "core/ReadingError.h"
#include "core/ReadingPlan.h"

namespace {

int CodeArgument(const char* text) {
    const std::string value(text);
    if (value.size() != 1 || value[0] < '1' || value[0] > '7') {
        throw std::invalid_argument("a birth code is a digit from 1 to 7, not \"" + value + "\"");
    }
    return value[0] - '0';
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvenqui;
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: tolvenqui_reading DAY MONTH YEAR [FOLDER]\n";
        return 2;
    }
    try {
        const TBirthCodes codes{CodeArgument(argv[1]), CodeArgument(argv[2]),
                                CodeArgument(argv[3])};
        std::string folder = argc == 5 ? argv[4] : TOLVENQUI_LIBRARY_DIR;
        if (!folder.empty() && folder.back() != '/') {
            folder += '/';
        }
        TMemoryDisplay display;
        ComposeReading(BuildReadingPlan(codes), display, [&folder] { return folder; });
        std::string text = EncodeUtf8(DecodeCp874(display.Text()));
        std::erase(text, '\r');
        std::cout << text;
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "tolvenqui_reading: " << failure.what() << '\n';
        return 1;
    }
}
