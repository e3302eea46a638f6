#include "students/SetStudentsNoteFormUnit.h"

#include "app/forms/QVFormCommands.h"
#include "framework/QVFun.h"
#include "platform/db/TDataSet.h"

#include <QBoxLayout>
#include <QPushButton>

TSetStudentsNoteForm::TSetStudentsNoteForm(QWidget* owner)
    : TOwnerNoteForm(QStringLiteral("QV_STUDENTS_NOTE_TABLE"), QStringLiteral("STUDENTS_RECORD_ID"),
                     QStringLiteral("STUDENTS_NOTE"), owner) {
    setObjectName(QStringLiteral("SetStudentsNoteForm"));
    setWindowTitle(QStringLiteral("学生附注录入编辑窗口"));
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* moves = new QHBoxLayout(Panel4);
    moves->setContentsMargins(6, 0, 6, 6);
    button1_first = AddCommandButton(Panel4, "button1_first", QStringLiteral("首条"));
    button1_prior = AddCommandButton(Panel4, "button1_prior", QStringLiteral("前条"));
    button1_next = AddCommandButton(Panel4, "button1_next", QStringLiteral("下条"));
    button1_last = AddCommandButton(Panel4, "button1_last", QStringLiteral("末条"));
    moves->addStretch(1);
    static_cast<QBoxLayout*>(layout())->addWidget(Panel4);
    connect(button1_first, &QPushButton::clicked, this, [this] { moveMaster(&TDataSet::First, QString()); });
    connect(button1_prior, &QPushButton::clicked, this,
            [this] { moveMaster(&TDataSet::Prior, QStringLiteral("已到第一个纪录")); });
    connect(button1_next, &QPushButton::clicked, this,
            [this] { moveMaster(&TDataSet::Next, QStringLiteral("已到最后一个纪录")); });
    connect(button1_last, &QPushButton::clicked, this, [this] { moveMaster(&TDataSet::Last, QString()); });
    Create();
}

void TSetStudentsNoteForm::FormShow() {
    TOwnerNoteForm::FormShow();
    if (!Rights.Add) {
        // The note can only be read and walked.
        for (QPushButton* button : {button_find, Button_add, button_edit, button_delete, button_save, button_cancel})
            button->hide();
    }
}

QString TSetStudentsNoteForm::Heading() const {
    return MasterText(QStringLiteral("CLASS_NAME")) + QStringLiteral("  ") + MasterText(QStringLiteral("STUDENTS_NAME"));
}

void TSetStudentsNoteForm::moveMaster(void (TDataSet::*move)(), const QString& atEnd) {
    if (!MasterDataSet || MasterDataSet->IsEmpty())
        return;
    const int before = MasterDataSet->RecNo();
    (MasterDataSet->*move)();
    OpenNote();
    if (!atEnd.isEmpty() && MasterDataSet->RecNo() == before)
        ShowPrompt(atEnd);
}
