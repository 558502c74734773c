// Turns the UTF-8 passage sources into the library's files: code page 874, CR LF line breaks.
//
//   tolvenqui_passagec <output folder> <source file>...
//
// A source holds passages as "[name]" followed by its lines; lines starting with "#" before the
// first passage are comments, blank lines end a passage. Each passage is written to
// "<output folder>/<name>.zel", every line ending in CR LF; a passage that opens a reading ends
// with a blank line too (see OpeningNames). Anything that cannot be written
// exactly (a character outside code page 874, a malformed header, a name given twice) stops the
// tool with the file and line named; nothing is dropped or replaced. The sources together must
// give exactly the names of the library's families (core/PassageFamilies.h), or nothing is
// written.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BirthCodes.h"
#include "core/CodePage874.h"
#include "core/PassageFamilies.h"
#include "core/ReadingPlan.h"

namespace {

class TSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TPassage {
    std::string name;
    std::string origin;  // file:line of its header
    std::string bytes;   // code page 874, CR LF
};

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& what) {
    throw TSourceError(file + ":" + std::to_string(line) + ": " + what);
}

bool IsValidName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

std::string CodePointName(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string EncodeLine(const std::string& file, std::size_t lineNumber, const std::string& line) {
    const std::optional<std::u32string> text = tolvenqui::DecodeUtf8(line);
    if (!text) {
        Fail(file, lineNumber, "the line is not valid UTF-8");
    }
    if (const std::optional<std::size_t> bad = tolvenqui::FindUnencodable(*text)) {
        const std::u32string_view character(text->data() + *bad, 1);
        Fail(file, lineNumber,
             "character " + CodePointName((*text)[*bad]) + " (" + tolvenqui::EncodeUtf8(character) +
                 ") at column " + std::to_string(*bad + 1) + " has no code page 874 byte");
    }
    std::string bytes;
    for (const char32_t c : *text) {
        if (c < 0x20 && c != '\t') {
            Fail(file, lineNumber, "control character " + CodePointName(c) + " in a passage");
        }
        bytes.push_back(static_cast<char>(*tolvenqui::Cp874FromUnicode(c)));
    }
    return bytes + "\r\n";
}

std::vector<TPassage> ParseSource(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw TSourceError(file + ": cannot be read");
    }
    std::vector<TPassage> passages;
    bool inPassage = false;
    std::string line;
    for (std::size_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        if (line.empty()) {
            inPassage = false;
            continue;
        }
        if (line.front() == '[') {
            const std::string name = line.ends_with(']') ? line.substr(1, line.size() - 2) : "";
            if (!IsValidName(name)) {
                Fail(file, lineNumber, "a header must be [name] with a-z and 0-9 only");
            }
            passages.push_back({name, file + ":" + std::to_string(lineNumber), ""});
            inPassage = true;
            continue;
        }
        if (!inPassage) {
            if (passages.empty() && line.front() == '#') {
                continue;
            }
            Fail(file, lineNumber, "text outside a passage (a blank line ends a passage)");
        }
        passages.back().bytes += EncodeLine(file, lineNumber, line);
    }
    for (const TPassage& passage : passages) {
        if (passage.bytes.empty()) {
            throw TSourceError(passage.origin + ": passage [" + passage.name + "] is empty");
        }
    }
    return passages;
}

std::string FileNameOf(const TPassage& passage) { return tolvenqui::PassageName(passage.name, ""); }

// A name no plan reads would never be shown, and a missing one would stop every reading that
// reads it.
void CheckAgainstTheLibrary(const std::vector<TPassage>& passages) {
    const std::vector<std::string> library = tolvenqui::LibraryNames();
    const std::set<std::string> known(library.begin(), library.end());
    std::set<std::string> given;
    for (const TPassage& passage : passages) {
        if (!known.contains(FileNameOf(passage))) {
            throw TSourceError(passage.origin + ": passage [" + passage.name +
                               "] is no passage of the library");
        }
        given.insert(FileNameOf(passage));
    }
    std::vector<std::string> missing;
    for (const std::string& name : library) {
        if (!given.contains(name)) {
            missing.push_back(name);
        }
    }
    if (!missing.empty()) {
        throw TSourceError("the sources lack " + std::to_string(missing.size()) + " of the " +
                           std::to_string(library.size()) + " passages of the library, " +
                           missing.front() + " first");
    }
}

// A reading joins its first block straight to the second and sets every later block apart by a
// blank line. The passages that open a reading carry that blank line themselves, so that the
// reader sees every passage set apart alike, the first two included.
std::set<std::string> OpeningNames() {
    std::set<std::string> names;
    for (tolvenqui::TBirthCode day = 1; day <= 7; ++day) {
        for (tolvenqui::TBirthCode month = 1; month <= 7; ++month) {
            for (tolvenqui::TBirthCode year = 1; year <= 7; ++year) {
                names.insert(tolvenqui::BuildReadingPlan({day, month, year}).front());
            }
        }
    }
    return names;
}

void WritePassage(const std::string& folder, const TPassage& passage) {
    const std::string path = folder + "/" + FileNameOf(passage);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << passage.bytes;
    out.close();
    if (!out) {
        throw TSourceError(path + ": cannot be written");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output folder> <source file>...\n";
        return 2;
    }
    try {
        std::map<std::string, std::string> seen;  // name -> where it was first given
        std::vector<TPassage> all;
        for (int i = 2; i < argc; ++i) {
            for (TPassage& passage : ParseSource(argv[i])) {
                const auto [at, fresh] = seen.emplace(passage.name, passage.origin);
                if (!fresh) {
                    throw TSourceError(passage.origin + ": passage [" + passage.name +
                                       "] is already given at " + at->second);
                }
                all.push_back(std::move(passage));
            }
        }
        CheckAgainstTheLibrary(all);
        const std::set<std::string> opening = OpeningNames();
        for (TPassage& passage : all) {
            if (opening.contains(FileNameOf(passage))) {
                passage.bytes += "\r\n";
            }
            WritePassage(argv[1], passage);
        }
    } catch (const TSourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
