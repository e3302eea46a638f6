#pragma once

#include "records/attachments/AttachmentProfile.h"

// The attachment lists of a score record: its documents and its pictures, headed by the class,
// the student and the term, walking the student's score records. Their columns are stored under
// the students' lists' names, so that a user's columns of those lists stand here too.
const TAttachmentProfile& ScoresFileProfile();
const TAttachmentProfile& ScoresPictureProfile();

// "一班  张三  2026上学期": the students list's row, then the score record's term; the heading of
// every window about one score record.
const TOwnerHeading& ScoreRecordHeading();
