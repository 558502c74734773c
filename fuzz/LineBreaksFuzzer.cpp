// Line-break normalisation and the append rule of the in-memory display against the model.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/LineBreaks.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"

namespace {

std::string CheckedNormalise(const std::string& raw) {
    const std::string block = tolvenqui::NormaliseLineBreaks(raw);
    Require(block == model::Normalise(raw), "normalising agrees with the model");
    Require(HasNoLoneBreak(block), "no lone CR or LF after normalising");
    Require(WithoutBreaks(block) == WithoutBreaks(raw), "every other byte kept in order");
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The display starts from the credit line, as in a reading, or from any normalised text.
    const std::string start = input.ConsumeBool()
                                  ? tolvenqui::HeaderLine()
                                  : CheckedNormalise(input.ConsumeRandomLengthString());
    tolvenqui::TMemoryDisplay display;
    display.ReplaceText(start);
    Require(display.Text() == start, "replacing gives exactly the text");
    std::string expected = start;
    model::TModelText measured = model::Measure(start);
    while (input.remaining_bytes() > 0) {
        const std::string block = CheckedNormalise(input.ConsumeRandomLengthString());
        const bool passes = model::PassesCapacity(measured, block);
        try {
            display.AppendBlock(block);
            Require(!passes, "a block past a capacity is refused");
        } catch (const tolvenqui::TReadingError& error) {
            Require(passes, "only a block past a capacity is refused");
            Require(error.what() == std::string("Text exceeds memo capacity"),
                    "a refusal says the text exceeds the capacity");
            Require(display.Text() == expected, "a refused block leaves the text as it was");
            continue;
        }
        model::Append(expected, block);
        const model::TModelText added = model::Measure(block);
        measured = {measured.bytes + added.bytes + 2, measured.breaks + added.breaks + 1};
        Require(display.Text() == expected, "line breaks exactly where the append rule puts them");
    }
    Require(HasNoLoneBreak(display.Text()), "no lone CR or LF in the reading text");
    return 0;
}
