#pragma once

#include "records/attachments/AttachmentProfile.h"

// The attachment lists of the students window: a student's documents and pictures, and those
// of the student's class, which the class note opens.
const TAttachmentProfile& StudentsFileProfile();
const TAttachmentProfile& StudentsPictureProfile();
const TAttachmentProfile& ClassFileProfile();
const TAttachmentProfile& ClassPictureProfile();
