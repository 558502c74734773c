#pragma once

#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <string>

#include "core/BirthCodes.h"
#include "core/ReadingPlan.h"

class QComboBox;
class QWindow;

/// The passages of one reading, written beside the running test program (the folder the
/// window reads from) and removed again at the end.
class TFixturePassages {
  public:
    explicit TFixturePassages(const tolvenqui::TBirthCodes& codes);
    TFixturePassages(const TFixturePassages&) = delete;
    TFixturePassages& operator=(const TFixturePassages&) = delete;
    ~TFixturePassages();

    [[nodiscard]] const tolvenqui::TReadingPlan& Plan() const { return plan_; }
    [[nodiscard]] const std::string& Folder() const { return folder_; }

    /// The reading the composer makes of the files as they now are, up to any failure.
    [[nodiscard]] std::string Expected() const;

    void Remove(const std::string& name) const;
    void Restore(const std::string& name) const;

  private:
    std::string folder_;
    tolvenqui::TReadingPlan plan_;
};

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

/// Waits for the next modal message box, notes what it shows and answers it with `key`.
void AnswerNextBox(TBoxSeen& seen, Qt::Key key);
