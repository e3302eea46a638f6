#include "scores/SelectStudentsSubjectPictureFormUnit.h"

#include "scores/profiles/ScoresAttachmentProfiles.h"

TSelectStudentsSubjectPictureForm::TSelectStudentsSubjectPictureForm(QWidget* owner)
    : TSelectAttachmentForm(ScoresPictureProfile(), owner) {}
