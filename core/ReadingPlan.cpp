#include "core/ReadingPlan.h"

#include <cstddef>
#include <string_view>

namespace tolvenqui {

namespace {

constexpr std::string_view kExtension = ".zel";
constexpr int kSeriesSteps = 6;
constexpr int kExtraAfterStep = 3;

class TPlanWriter {
  public:
    explicit TPlanWriter(TReadingPlan& plan) : plan_(plan) {}

    void Add(std::string_view prefix, const std::string& number) {
        std::string name;
        name.reserve(prefix.size() + number.size() + kExtension.size());
        name.append(prefix).append(number).append(kExtension);
        plan_[next_++] = std::move(name);
    }

    void AddSeries(TBirthCode code, std::string_view seriesPrefix, std::string_view extraPrefix) {
        Add(seriesPrefix, std::to_string(code));
        TBirthCode reached = code;
        for (int step = 1; step <= kSeriesSteps; ++step) {
            reached = CyclicNext(reached);
            Add(seriesPrefix, std::to_string(reached + 7 * step));
            if (step == kExtraAfterStep) {
                Add(extraPrefix, std::to_string(reached));
            }
        }
    }

    void AddPairs(TBirthCode first, TBirthCode second, std::string_view prefix) {
        for (int j = 0; j < 7; ++j) {
            const int a = FoldToWeek(first + j);
            const int b = FoldToWeek((first - second + 7) % 7 + 1 + j);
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
    writer.AddSeries(codes.day, "", "m");
    writer.AddSeries(codes.month, "mo", "h");
    writer.AddSeries(codes.year, "yr", "s");
    writer.AddPairs(codes.day, codes.month, "t");
    writer.AddPairs(codes.day, codes.year, "k");
    writer.AddPairs(codes.month, codes.year, "b");
    return plan;
}

}  // namespace tolvenqui
