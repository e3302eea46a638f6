/*
 * Shows a fixed 320 by 190 about box whose widgets the constructor places at pixel positions, with
 * no layout, and whose one button closes it through QDialog::accept.
 */
#include "app/AboutFormUnit.h"

#include "windowkit/forms/QVPictures.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

TAboutForm::TAboutForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(320, 190);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(16, 18, 48, 48);
    ProgramIcon->setPixmap(QVPictures::Students(48));

    ProductName = new QLabel(QVProductTitle::ProductTitle, this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    // Changes a copy of the label's font; the label looks different only once setFont hands the
    // copy back.
    bold.setBold(true);
    bold.setPixelSize(16);
    ProductName->setFont(bold);
    ProductName->setGeometry(78, 20, 230, 24);

    Version = new QLabel(QStringLiteral("版本 1.0"), this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setGeometry(78, 50, 230, 20);

    Comments =
        new QLabel(QStringLiteral("管理学校的学生档案、考试成绩、教师与部门资料，以及使用者的权限。"), this);
    Comments->setObjectName(QStringLiteral("Comments"));
    // Without wrapping the sentence would stay on one line and be cut off at 290 pixels.
    Comments->setWordWrap(true);
    Comments->setGeometry(16, 82, 290, 50);

    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(120, 146, 80, 27);
    // As the default button it also answers Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
