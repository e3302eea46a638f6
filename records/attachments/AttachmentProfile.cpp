#include "records/attachments/AttachmentProfile.h"

#include "framework/QVAuditColumns.h"

TAttachmentEditorLayout DocumentEditorLayout() {
    return TAttachmentEditorLayout{.Title = QRect(6, 6, 793, 24),
                                   .NameCaption = QRect(12, 44, 60, 21),
                                   .NameBox = QRect(76, 44, 560, 21),
                                   .OrderCaption = QRect(650, 44, 30, 21),
                                   .OrderBox = QRect(684, 44, 110, 21),
                                   .NoteCaption = QRect(12, 74, 60, 21),
                                   .NoteBox = QRect(76, 74, 710, 21),
                                   .Height = 177,
                                   .OrderLength = 5};
}

TAttachmentEditorLayout PictureEditorLayout() {
    TAttachmentEditorLayout layout = DocumentEditorLayout();
    layout.OrderBox.setWidth(102);
    layout.Height = 185;
    layout.OrderLength = 4;
    return layout;
}

QList<TGuardRight> TAttachmentProfile::OpeningRights() const {
    return Guard.OpeningRights();
}

QString TAttachmentProfile::IdColumn() const {
    return Pictures ? QStringLiteral("PICTURE_RECORD_ID") : QStringLiteral("FILE_RECORD_ID");
}

QString TAttachmentProfile::TitleColumn() const {
    return Pictures ? QStringLiteral("PICTURE_TITLE_NAME") : QStringLiteral("FILE_TITLE_NAME");
}

QString TAttachmentProfile::OrderColumn() const {
    return Pictures ? QStringLiteral("PICTURE_ORDER") : QStringLiteral("FILE_ORDER");
}

QStringList TAttachmentProfile::TableColumnOrder() const {
    return {TitleColumn(),         QStringLiteral("NOTE"),  OrderColumn(),          AuditColumn::EditName,
            AuditColumn::EditDate, AuditColumn::CreateName, AuditColumn::CreateDate};
}

QString TAttachmentProfile::ListOrder() const {
    return OrderBy.isEmpty() ? QStringLiteral(" ORDER BY %1,%2").arg(OrderColumn(), TitleColumn()) : OrderBy;
}
