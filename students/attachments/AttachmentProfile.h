#pragma once

#include <QList>
#include <QString>

// One member of the attachment family: the documents or the pictures of one owner kind. The
// lists and editors are one implementation; everything a member does differently is here.
struct TAttachmentProfile {
    QString Table;
    // The column of the owning record's key, and the master row's field that holds it.
    QString OwnerKey;
    // The record identifiers' prefix; the content file is named by the identifier.
    QString Prefix;
    bool Pictures = false;
    // The row is found by its identifier and its owner (or by its identifier alone).
    bool KeyIncludesOwner = true;
    // The heading reads the class and the student, or the class alone.
    bool StudentHeading = true;
    // Without the add right the list hides its editing buttons (or leaves them disabled).
    bool HideButtonsWithoutAdd = true;
    bool MasterNavigation = true;
    bool GridDoubleClick = true;
    QString ListName;
    QString EditorName;
    QString ListCaption;
    QString EditorCaption;
    QString EmptyMessage;
    QString LayoutTable;
    QString FormName;

    QString IdColumn() const;
    QString TitleColumn() const;
    QString OrderColumn() const;
};

// The members built so far.
const TAttachmentProfile& StudentsFileProfile();
const TAttachmentProfile& StudentsPictureProfile();
const TAttachmentProfile& ClassFileProfile();
const TAttachmentProfile& ClassPictureProfile();

// Every attachment table of the program with the column that names its content file: all of
// them keep their files in the one DataFile folder.
struct TAttachmentTable {
    QString Table;
    QString IdColumn;
    QString TitleColumn;
};
const QList<TAttachmentTable>& AllAttachmentTables();
