#pragma once

#include "students/OwnerNoteFormUnit.h"

#include "students/attachments/AttachmentProfile.h"

class QToolButton;

// The class's note "班级资料录入编辑窗口", and the way to the class's documents and pictures.
class TClassNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TClassNoteForm(QWidget* owner = nullptr);

    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;

protected:
    QString Heading() const override;

private:
    void openList(QToolButton* button, const TAttachmentProfile& profile, const QString& noClass);
};
