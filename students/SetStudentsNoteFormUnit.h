#pragma once

#include "students/OwnerNoteFormUnit.h"

// The student's note "学生附注录入编辑窗口", walking the students list with its own moves.
// Without the add right the note is only read and walked.
class TSetStudentsNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TSetStudentsNoteForm(QWidget* owner = nullptr);

    QWidget* Panel4;
    QPushButton* button1_first;
    QPushButton* button1_prior;
    QPushButton* button1_next;
    QPushButton* button1_last;

protected:
    void FormShow() override;
    QString Heading() const override;

private:
    void moveMaster(void (TDataSet::*move)(), const QString& atEnd);
};
