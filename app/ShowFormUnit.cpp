#include "app/ShowFormUnit.h"

#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVPictures.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>

TShowForm::TShowForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ShowForm"));
    setFixedSize(371, 229);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    ImagePanel = new QFrame(this);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ImagePanel->setLineWidth(2);
    ImagePanel->setGeometry(rect());

    Image2 = new QLabel(ImagePanel);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(2, 2, 367, 225);
    Image2->setScaledContents(true);
    Image2->setPixmap(QVPictures::SplashBackground(367, 225));

    QV3DLabel1 = new TQV3DLabel(ImagePanel);
    QV3DLabel1->setObjectName(QStringLiteral("QV3DLabel1"));
    QFont title(QStringLiteral("宋体"));
    title.setPixelSize(29);
    title.setBold(true);
    QV3DLabel1->setFont(title);
    QPalette blue = QV3DLabel1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    QV3DLabel1->setPalette(blue);
    QV3DLabel1->SetTransparent(true);
    QV3DLabel1->SetLightColor(0xFFFFFF);
    QV3DLabel1->SetDarkColor(0x000000);
    QV3DLabel1->SetDrawType(dtLightRaised);
    QV3DLabel1->SetAutoSize(false);
    QV3DLabel1->setGeometry(8, 54, 355, 40);
    QV3DLabel1->SetAlignment(Qt::AlignHCenter);
    QV3DLabel1->SetCaption(QVProductTitle::ProductTitle);

    Label1 = new QLabel(QStringLiteral("学校学生档案、成绩与教师资料管理"), ImagePanel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(8, 140, 355, 20);
    Label2 = new QLabel(QStringLiteral("版本 1.0"), ImagePanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(8, 166, 355, 20);

    tmMainTimer = new QTimer(this);
    tmMainTimer->setObjectName(QStringLiteral("tmMainTimer"));
    tmMainTimer->setInterval(3000);
    connect(tmMainTimer, &QTimer::timeout, this, &TShowForm::tmMainTimerTimer);

    FormCreate();
}

void TShowForm::FormCreate() {
    GToday = QVClock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

void TShowForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tmMainTimer->start();
}

void TShowForm::tmMainTimerTimer() {
    tmMainTimer->stop();
}
