#pragma once

#include "records/attachments/AttachmentProfile.h"

// The class teachers' members of the attachment family: the documents and the pictures of one
// class-teacher record. The class teachers window names the owner by its key and writes the
// title (the class, a blank and the teacher); the lists do not walk, keep their editing buttons
// disabled without the add right, and show their columns in the table's order.
const TAttachmentProfile& ClassTeachersFileProfile();
const TAttachmentProfile& ClassTeachersPictureProfile();
