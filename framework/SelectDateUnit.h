#pragma once

#include "framework/QVDialog.h"

class QCalendarWidget;
class QEvent;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The modal window in which the user picks one date from a month calendar. The caller may
// preset the calendar's date and change the captions, shows the window, and after OK reads the
// calendar's date or the title, which always holds the same date as "yyyy-mm-dd".
class TDateForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TDateForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* TitleLabel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* PrevMonthBtn = nullptr;
    QToolButton* NextMonthBtn = nullptr;
    QCalendarWidget* Calendar = nullptr;
    QPushButton* button_ok = nullptr;
    QPushButton* button_close = nullptr;

    void CalendarChange();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
    // The window sees the keys before its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
