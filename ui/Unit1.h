#pragma once

#include <QWidget>

#include "core/BirthCodes.h"
#include "core/ReadingComposer.h"
#include "ui/DesignScale.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TReadingMemo;
class TRxGIFAnimator;
class TWallPaper;

/// The one main window: the picture band with the birth lists and buttons, and the reading
/// area below it. Each control event has its handler; the window owns the birth codes.
class TForm1 final : public QWidget {
    Q_OBJECT

  public:
    /// Reads passages from `passageFolder`: the program's own folder, unless a test gives one.
    explicit TForm1(tolvenqui::TFolderSource passageFolder = tolvenqui::ReadingFolder,
                    QWidget* parent = nullptr);

    /// The birth codes picked so far.
    [[nodiscard]] const tolvenqui::TBirthCodes& Codes() const { return codes_; }
    [[nodiscard]] const TDesignScale& Scale() const { return scale_; }

    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void Button1Click();
    void Button2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateComponents();
    void DescribeComponents();
    void ConnectHandlers();
    void LayOut();

    TDesignScale scale_;
    tolvenqui::TBirthCodes codes_;
    tolvenqui::TFolderSource passageFolder_;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    TWallPaper* WallPaper1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TRxGIFAnimator* RxGIFAnimator1 = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* Button2 = nullptr;
    TReadingMemo* Memo1 = nullptr;
};
