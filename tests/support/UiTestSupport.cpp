#include "support/UiTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <fstream>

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

TFixturePassages::TFixturePassages(const tolvenqui::TBirthCodes& codes)
    : folder_(tolvenqui::ReadingFolder()), plan_(tolvenqui::BuildReadingPlan(codes)) {
    for (const std::string& name : plan_) {
        Restore(name);
    }
}

TFixturePassages::~TFixturePassages() {
    for (const std::string& name : plan_) {
        Remove(name);
    }
}

std::string TFixturePassages::Expected() const {
    tolvenqui::TMemoryDisplay display;
    try {
        tolvenqui::ComposeReading(plan_, display, [this] { return folder_; });
    } catch (const tolvenqui::TReadingError&) {
        // What was composed before the failure is what stays on screen.
    }
    return display.Text();
}

void TFixturePassages::Remove(const std::string& name) const {
    std::filesystem::remove(folder_ + name);
}

void TFixturePassages::Restore(const std::string& name) const {
    const auto at =
        static_cast<std::size_t>(std::find(plan_.begin(), plan_.end(), name) - plan_.begin());
    std::ofstream(folder_ + name, std::ios::binary) << PassageBytes(at, name);
}

void PickEntry(QComboBox* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect entry = view->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!view->window()->isVisible());
}

void AnswerNextBox(TBoxSeen& seen, Qt::Key key) {
    QTimer::singleShot(0, qApp, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            AnswerNextBox(seen, key);  // not up yet
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons.append(button->text());
        }
        seen.geometry = box->frameGeometry();
        seen.parent = box->parentWidget();
        seen.transientParent = box->windowHandle()->transientParent();
        seen.modality = box->windowModality();
        seen.seen = true;
        QTest::keyClick(box, key);
    });
}
