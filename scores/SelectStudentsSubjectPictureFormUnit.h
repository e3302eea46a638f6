#pragma once

#include "records/attachments/SelectAttachmentFormUnit.h"

// The pictures of a score record "学生成绩图片保存浏览窗口" and, through it, their editor
// "学生成绩图片保存窗口"; opened as the documents are.
class TSelectStudentsSubjectPictureForm : public TSelectAttachmentForm {
    Q_OBJECT

public:
    explicit TSelectStudentsSubjectPictureForm(QWidget* owner = nullptr);
};
