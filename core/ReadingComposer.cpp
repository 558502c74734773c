#include "core/ReadingComposer.h"

#include "core/LineBreaks.h"

namespace tolvenqui {

const TThaiString& HeaderLine() {
    static const TThaiString header = Cp874FromUtf8(" พัฒนาโปรแกรมโดยเภสัชกร Zorvak ");
    return header;
}

void ComposeReading(const TReadingPlan& plan, TReadingDisplay& display,
                    const TFolderSource& folder) {
    display.ReplaceText(HeaderLine());
    for (const std::string& name : plan) {
        const std::string passage = ReadPassageFile(folder() + name, kReadingCapacity);
        display.AppendBlock(NormaliseLineBreaks(passage));
    }
}

}  // namespace tolvenqui
