#pragma once

#include "records/attachments/SelectAttachmentFormUnit.h"

// The documents of a score record "学生成绩电子文档保存浏览窗口" and, through it, their editor
// "学生成绩电子文档保存窗口". The opener hands it the students list (MasterDataSet), the score
// records (OwnerDataSet: the current one owns, the walk moves them) and Rights.Add.
class TSelectStudentsSubjectFileForm : public TSelectAttachmentForm {
    Q_OBJECT

public:
    explicit TSelectStudentsSubjectFileForm(QWidget* owner = nullptr);
};
