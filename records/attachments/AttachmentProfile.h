#pragma once

#include "framework/QVTypes.h"
#include "records/owner/OwnerHeading.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Where the attachment editor places its controls: the title strip, the file name, the order
// number and the note, each caption with its box, and the window's height (its width is 807).
struct TAttachmentEditorLayout {
    QRect Title;
    QRect NameCaption;
    QRect NameBox;
    QRect OrderCaption;
    QRect OrderBox;
    QRect NoteCaption;
    QRect NoteBox;
    int Height = 0;
    // The order number's longest input.
    int OrderLength = 0;
};
// The editors of the students and the classes: the name and the order on one row, the note
// under them; pictures are a little taller and take shorter order numbers.
TAttachmentEditorLayout DocumentEditorLayout();
TAttachmentEditorLayout PictureEditorLayout();

// One member of the attachment family: the documents or the pictures of one owner kind. The
// lists and editors are one implementation; everything a member does differently is here.
struct TAttachmentProfile {
    QString Table;
    // The column of the owning record's key, in the table and in the owning row.
    QString OwnerKey;
    // The program whose records own the attachments: the list and the editor ask its rights each
    // time they open, whichever window opens them (TWindowGuard).
    TWindowGuard Guard;
    // The record identifiers' prefix; the content file is named by the identifier.
    QString Prefix;
    bool Pictures = false;
    // The row is found by its identifier and its owner (or by its identifier alone).
    bool KeyIncludesOwner = true;
    // The list's and the editor's title line.
    TOwnerHeading Heading;
    // Without the add right the list hides its editing buttons (or leaves them disabled).
    bool HideButtonsWithoutAdd = true;
    // The row of buttons that walks the owners.
    bool MasterNavigation = true;
    // A double click on the list shows or exports the row's file.
    bool GridDoubleClick = true;
    // The list and the editor show no OK button; its key F3 still closes either on the list's
    // rows, or does nothing, as a hidden button's key.
    bool OkKeyWhileHidden = false;
    // The list's columns: the order number among them or not (the rows keep their order
    // numbers either way), and the caption of the hidden record identifier.
    bool OrderColumnShown = true;
    QString IdCaption = QStringLiteral("纪录编号");
    // The columns' order before a user's stored layout: the listed columns first, in this
    // order; empty: the order of the field descriptions.
    QStringList ColumnOrder;
    // The rows' order in the list; empty: by order number, then by title.
    QString OrderBy;
    QString ListName;
    QString EditorName;
    QString ListCaption;
    QString EditorCaption;
    QString EmptyMessage;
    QString LayoutTable;
    QString FormName;
    // The list's size and the width of its title line.
    QSize ListSize{790, 450};
    int TitleWidth = 775;
    TAttachmentEditorLayout Editor = DocumentEditorLayout();

    // What a road to the lists needs: the rights their guard opens them with.
    QList<TGuardRight> OpeningRights() const;
    QString IdColumn() const;
    QString TitleColumn() const;
    QString OrderColumn() const;
    // The list's columns in the order the attachment tables declare them, for a ColumnOrder: the
    // title, the note, the order number, then the editors before the creators.
    QStringList TableColumnOrder() const;
    // The list's ORDER BY clause.
    QString ListOrder() const;
};

// A table whose rows name files of a folder by their record identifier, with the column that
// holds a text written with the file (an attachment's title).
struct TAttachmentTable {
    QString Table;
    QString IdColumn;
    QString TitleColumn;
};
