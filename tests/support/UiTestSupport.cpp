#include "support/UiTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "core/CodePage874.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"

namespace {

// Passage i in one of the line-break styles a passage file may use; one carries bytes after a
// NUL that must never show.
std::string PassageBytes(std::size_t i, const std::string& name) {
    const std::string line = tolvenqui::Cp874FromUtf8("ดวงชะตา ") + name;
    switch (i % 5) {
        case 0:
            return line + tolvenqui::Cp874FromUtf8("\r\nบรรทัดสอง\r\n");
        case 1:
            return line + "\n";
        case 2:
            return line + tolvenqui::Cp874FromUtf8("\rสาม\r");
        case 3:
            return line;
        default:
            return line + std::string("\r\n\0hidden", 10);
    }
}

}  // namespace

TFixturePassages::TFixturePassages(const TTemporaryFolder& folder,
                                   const tolvenqui::TBirthCodes& codes)
    : folder_(folder), plan_(tolvenqui::BuildReadingPlan(codes)) {
    for (const std::string& name : plan_) {
        Restore(name);
    }
}

std::string TFixturePassages::Expected() const {
    tolvenqui::TMemoryDisplay display;
    try {
        tolvenqui::ComposeReading(plan_, display, FolderOf(folder_));
    } catch (const tolvenqui::TReadingError&) {
        // What was composed before the failure is what stays on screen.
    }
    return display.Text();
}

void TFixturePassages::Remove(const std::string& name) const {
    std::filesystem::remove(Folder() + name);
}

void TFixturePassages::Restore(const std::string& name) const {
    const auto at =
        static_cast<std::size_t>(std::find(plan_.begin(), plan_.end(), name) - plan_.begin());
    folder_.Write(name, PassageBytes(at, name));
}

tolvenqui::TFolderSource FolderOf(const TTemporaryFolder& folder) {
    return [&folder] { return folder.Path(); };
}

void PickEntry(QComboBox* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect entry = view->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!view->window()->isVisible());
}

TBoxAnswerer::TBoxAnswerer(Qt::Key key, std::chrono::milliseconds delay) : key_(key) {
    // The timer is the answerer's own: it dies with it, and nothing is left queued that could
    // answer a later box or note into a TBoxSeen that is gone.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Look(); });
    timer_.start(delay);
}

void TBoxAnswerer::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        timer_.start(0);  // not up yet
        return;
    }
    seen_.title = box->windowTitle();
    seen_.text = box->text();
    seen_.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
        seen_.buttons.append(button->text());
    }
    seen_.geometry = box->frameGeometry();
    seen_.parent = box->parentWidget();
    seen_.transientParent = box->windowHandle()->transientParent();
    seen_.modality = box->windowModality();
    seen_.seen = true;
    QTest::keyClick(box, key_);
}
