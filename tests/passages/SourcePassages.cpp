#include "SourcePassages.h"

#include <filesystem>
#include <sstream>

#include "core/PassageFamilies.h"
#include "support/FileBytes.h"

namespace tolvenqui {

std::map<std::string, std::vector<std::string>> SourcePassages() {
    std::map<std::string, std::vector<std::string>> passages;
    for (const auto& source : std::filesystem::directory_iterator(TOLVENQUI_PASSAGE_SOURCE_DIR)) {
        std::istringstream in(FileBytes(source.path().string()));
        std::string line;
        std::string current;
        while (std::getline(in, line)) {
            if (line.starts_with("[")) {
                current = line.substr(1, line.size() - 2) + ".zel";
                passages[current];
            } else if (line.empty()) {
                current.clear();
            } else if (!current.empty()) {
                passages[current].push_back(line);
            }
        }
    }
    return passages;
}

std::string GroupOf(const std::string& name) {
    const std::size_t digits = name.find_first_of("0123456789");
    const std::string prefix = name.substr(0, digits);
    const std::string number = name.substr(digits, name.find('.') - digits);
    for (const TPassageFamily& family : kPassageFamilies) {
        if (family.shape == TFamilyShape::Pairs && family.prefix == prefix) {
            return prefix + number.substr(1);
        }
        if (family.shape == TFamilyShape::Series && family.extraPrefix == prefix) {
            return prefix;
        }
        if (family.shape == TFamilyShape::Series && family.prefix == prefix) {
            const int step = (std::stoi(number) - 1) / kCodesPerWeek;
            return (prefix.empty() ? std::string("day") : prefix) + std::to_string(step);
        }
    }
    return prefix;
}

bool IsBasePassage(const std::string& name) {
    const std::string group = GroupOf(name);
    return group == "day0" || group == "mo0" || group == "yr0";
}

}  // namespace tolvenqui
