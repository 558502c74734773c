#include "core/PassageFamilies.h"

namespace tolvenqui {

namespace {

constexpr std::string_view kExtension = ".zel";

}  // namespace

std::string PassageName(std::string_view prefix, std::string_view number) {
    std::string name;
    name.reserve(prefix.size() + number.size() + kExtension.size());
    name.append(prefix).append(number).append(kExtension);
    return name;
}

std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    for (const TPassageFamily& family : kPassageFamilies) {
        if (family.shape == TFamilyShape::Series) {
            for (int n = 1; n <= kCodesPerWeek * (1 + kSeriesSteps); ++n) {
                names.push_back(PassageName(family.prefix, std::to_string(n)));
            }
            for (int n = 1; n <= kCodesPerWeek; ++n) {
                names.push_back(PassageName(family.extraPrefix, std::to_string(n)));
            }
        } else {
            for (int a = 1; a <= kCodesPerWeek; ++a) {
                for (int b = 1; b <= kCodesPerWeek; ++b) {
                    names.push_back(PassageName(family.prefix, std::to_string(a * 10 + b)));
                }
            }
        }
    }
    return names;
}

}  // namespace tolvenqui
