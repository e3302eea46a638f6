#include "scores/SelectStudentsSubjectFileFormUnit.h"

#include "scores/profiles/ScoresAttachmentProfiles.h"

TSelectStudentsSubjectFileForm::TSelectStudentsSubjectFileForm(QWidget* owner)
    : TSelectAttachmentForm(ScoresFileProfile(), owner) {}
