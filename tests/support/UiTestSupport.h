#pragma once

#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>
#include <chrono>
#include <string>

#include "core/BirthCodes.h"
#include "core/ReadingComposer.h"
#include "core/ReadingPlan.h"
#include "support/TemporaryFolder.h"
#include "support/ThrowMismatch.h"

class QComboBox;
class QWindow;

/// QVERIFY that `statement` throws `type` whose what() is `message`.
#define QVERIFY_THROW_MSG(statement, type, message)                                \
    do {                                                                           \
        const auto mismatch_ =                                                     \
            ThrowMismatch<type>([&] { static_cast<void>(statement); }, (message)); \
        QVERIFY2(!mismatch_, (#statement " " + mismatch_.value_or("")).c_str());   \
    } while (false)

/// The passages of one reading, written into a test's own folder in every line-break style a
/// passage file may use.
class TFixturePassages {
  public:
    TFixturePassages(const TTemporaryFolder& folder, const tolvenqui::TBirthCodes& codes);

    [[nodiscard]] const tolvenqui::TReadingPlan& Plan() const { return plan_; }
    [[nodiscard]] const std::string& Folder() const { return folder_.Path(); }

    /// The reading the composer makes of the files as they now are, up to any failure.
    [[nodiscard]] std::string Expected() const;

    void Remove(const std::string& name) const;
    void Restore(const std::string& name) const;

  private:
    const TTemporaryFolder& folder_;
    tolvenqui::TReadingPlan plan_;
};

/// Where a window made by a test reads its passages: `folder`, which must outlive the window.
[[nodiscard]] tolvenqui::TFolderSource FolderOf(const TTemporaryFolder& folder);

/// The widget named `name` within `parent`. A window without it cannot be tested at all, so its
/// absence ends the test program.
template <typename T = QWidget>
[[nodiscard]] T* FindNamed(const QObject& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    if (widget == nullptr) {
        qFatal("no widget %s", qPrintable(name));
    }
    return widget;
}

/// Picks entry `index` of `list` as a user does: opens its drop-down and clicks the entry.
void PickEntry(QComboBox* list, int index);

/// What a modal box showed.
struct TBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QString> buttons;
    QRect geometry;
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool seen = false;
};

/// Answers the next modal message box with `key`, noting what it shows. It starts looking after
/// `delay` and stops when it goes out of scope, so a test that fails before its box comes up
/// leaves nothing behind to answer a later test's box.
class TBoxAnswerer {
  public:
    explicit TBoxAnswerer(Qt::Key key, std::chrono::milliseconds delay = {});
    TBoxAnswerer(const TBoxAnswerer&) = delete;
    TBoxAnswerer& operator=(const TBoxAnswerer&) = delete;

    [[nodiscard]] const TBoxSeen& Seen() const { return seen_; }

  private:
    void Look();

    Qt::Key key_;
    TBoxSeen seen_;
    QTimer timer_;
};
