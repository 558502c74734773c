#include "core/ReadingPlan.h"

#include <cstddef>
#include <string_view>

namespace tolvenqui {

namespace {

class TPlanWriter {
  public:
    explicit TPlanWriter(TReadingPlan& plan) : plan_(plan) {}

    void Add(std::string_view prefix, const std::string& number) {
        plan_[next_++] = PassageName(prefix, number);
    }

    void AddSeries(TBirthCode code, std::string_view seriesPrefix, std::string_view extraPrefix) {
        Add(seriesPrefix, std::to_string(code));
        TBirthCode reached = code;
        for (int step = 1; step <= kSeriesSteps; ++step) {
            reached = CyclicNext(reached);
            Add(seriesPrefix, std::to_string(reached + kCodesPerWeek * step));
            if (step == kExtraAfterStep) {
                Add(extraPrefix, std::to_string(reached));
            }
        }
    }

    void AddPairs(TBirthCode first, TBirthCode second, std::string_view prefix) {
        for (int j = 0; j < kCodesPerWeek; ++j) {
            const int a = FoldToWeek(first + j);
            const int b = FoldToWeek((first - second + kCodesPerWeek) % kCodesPerWeek + 1 + j);
            Add(prefix, std::to_string(a) + std::to_string(b));
        }
    }

  private:
    TReadingPlan& plan_;
    std::size_t next_ = 0;
};

}  // namespace

TReadingPlan BuildReadingPlan(const TBirthCodes& codes) {
    TReadingPlan plan;
    TPlanWriter writer(plan);
    for (const TPassageFamily& family : kPassageFamilies) {
        if (family.shape == TFamilyShape::Series) {
            writer.AddSeries(codes.*family.code, family.prefix, family.extraPrefix);
        } else {
            writer.AddPairs(codes.*family.code, codes.*family.secondCode, family.prefix);
        }
    }
    return plan;
}

}  // namespace tolvenqui
