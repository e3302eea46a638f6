#include "students/ClassNoteFormUnit.h"

#include "framework/QVFun.h"
#include "platform/db/TDataSet.h"
#include "students/attachments/SelectAttachmentFormUnit.h"

#include <QHBoxLayout>
#include <QToolButton>

TClassNoteForm::TClassNoteForm(QWidget* owner)
    : TOwnerNoteForm(QStringLiteral("QV_CLASS_NOTE_TABLE"), QStringLiteral("YEAR_CLASS_ID"),
                     QStringLiteral("CLASS_NOTE"), owner) {
    setObjectName(QStringLiteral("ClassNoteForm"));
    setWindowTitle(QStringLiteral("班级资料录入编辑窗口"));
    auto* bar = static_cast<QHBoxLayout*>(Panel2->layout());
    SpeedButton5 = new QToolButton(Panel2);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("班级图片资料"));
    SpeedButton6 = new QToolButton(Panel2);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("班级电子文档"));
    bar->insertWidget(0, SpeedButton6);
    bar->insertWidget(0, SpeedButton5);
    bar->insertStretch(2, 1);
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { openList(SpeedButton5, ClassPictureProfile(), QStringLiteral("没有班级记录,不能有班级图片资料")); });
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { openList(SpeedButton6, ClassFileProfile(), QStringLiteral("没有班级记录,不能有班级电子文档")); });
    Create();
}

QString TClassNoteForm::Heading() const {
    return MasterText(QStringLiteral("CLASS_NAME"));
}

void TClassNoteForm::openList(QToolButton* button, const TAttachmentProfile& profile, const QString& noClass) {
    if (!MasterDataSet || MasterDataSet->IsEmpty()) {
        ShowPrompt(noClass);
        return;
    }
    button->setEnabled(false);
    struct Enable {
        QToolButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{button};
    TSelectAttachmentForm list(profile);
    list.MasterDataSet = MasterDataSet;
    list.Rights.Add = Rights.Add;
    ForceForegroundFocus(&list);
    list.exec();
}
