#include "framework/SelectDateUnit.h"

#include "framework/QVClock.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"

#include <QCalendarWidget>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace {

QToolButton* stepButton(QWidget* parent, const char* name, int left, const QString& text,
                        const QString& tip) {
    QToolButton* button = PlaceWidget<QToolButton>(parent, name, QRect(left, 6, 20, 20));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TDateForm::TDateForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("DateForm"));
    setWindowTitle(QStringLiteral("日期选择窗口"));
    setFixedSize(315, 197);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = PlaceWidget<QFrame>(this, "Panel1", QRect(0, 0, 315, 197));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);

    TitleLabel = PlaceWidget<QLabel>(Panel1, "TitleLabel", QRect(90, 9, 136, 13));
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = font;
    bold.setBold(true);
    TitleLabel->setFont(bold);

    SpeedButton1 = stepButton(Panel1, "SpeedButton1", 9, QStringLiteral("«"), QStringLiteral("上一年"));
    SpeedButton2 = stepButton(Panel1, "SpeedButton2", 29, QStringLiteral("»"), QStringLiteral("下一年"));
    PrevMonthBtn = stepButton(Panel1, "PrevMonthBtn", 263, QStringLiteral("‹"), QStringLiteral("上一月"));
    NextMonthBtn = stepButton(Panel1, "NextMonthBtn", 283, QStringLiteral("›"), QStringLiteral("下一月"));

    Calendar = PlaceWidget<QCalendarWidget>(Panel1, "Calendar", QRect(8, 28, 297, 128));
    Calendar->setSelectedDate(QVClock::today());
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setNavigationBarVisible(false);
    // The month grid has no typed entry; the caller's text is read by the date routines.
    Calendar->setDateEditEnabled(false);
    QPalette white = Calendar->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::AlternateBase, Qt::white);
    Calendar->setPalette(white);

    button_ok = PlaceWidget<QPushButton>(Panel1, "button_ok", QRect(85, 165, 75, 25));
    button_ok->setText(QStringLiteral("确定[F3]"));
    button_ok->setDefault(true);
    button_close = PlaceWidget<QPushButton>(Panel1, "button_close", QRect(168, 165, 73, 25));
    button_close->setText(QStringLiteral("关闭[F4]"));

    connect(Calendar, &QCalendarWidget::selectionChanged, this, &TDateForm::CalendarChange);
    // A double click on a day, or Enter in the grid, is the OK button.
    connect(Calendar, &QCalendarWidget::activated, button_ok, &QPushButton::click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TDateForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TDateForm::SpeedButton2Click);
    connect(PrevMonthBtn, &QToolButton::clicked, this, &TDateForm::PrevMonthBtnClick);
    connect(NextMonthBtn, &QToolButton::clicked, this, &TDateForm::NextMonthBtnClick);
    connect(button_ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(button_close, &QPushButton::clicked, this, [this] { done(mrCancel); });

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Calendar->setFocus();
}

void TDateForm::CalendarChange() {
    TitleLabel->setText(Calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void TDateForm::PrevMonthBtnClick() {
    Calendar->setSelectedDate(Calendar->selectedDate().addMonths(-1));
}

void TDateForm::NextMonthBtnClick() {
    Calendar->setSelectedDate(Calendar->selectedDate().addMonths(1));
}

void TDateForm::SpeedButton1Click() {
    Calendar->setSelectedDate(Calendar->selectedDate().addYears(-1));
}

void TDateForm::SpeedButton2Click() {
    Calendar->setSelectedDate(Calendar->selectedDate().addYears(1));
}

void TDateForm::FormShow() {
    CalendarChange();
}

bool TDateForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F3:
            button_ok->click();
            return true;
        case Qt::Key_F4:
            button_close->click();
            return true;
        case Qt::Key_Escape:
            // No button of this window answers Esc.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
