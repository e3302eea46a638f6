#include "students/OwnerNoteFormUnit.h"

#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVFormCommands.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "platform/db/TUpdateSQL.h"

#include <QPushButton>

TOwnerNoteForm::TOwnerNoteForm(const QString& table, const QString& keyColumn, const QString& noteColumn,
                               QWidget* owner)
    : TQVBasePopForm(owner)
    , m_table(table)
    , m_keyColumn(keyColumn) {
    setFixedSize(759, 409);
    Label24 = PlaceWidget<TQV3DLabel>(Panel1, "Label24", QRect(6, 4, 775, 22));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    QVDBMemo1 = PlaceWidget<TQVDBMemo>(Panel1, "QVDBMemo1", QRect(4, 30, 751, 330));
    QVDBMemo1->SetDataSource(DS);
    QVDBMemo1->SetDataField(noteColumn);
    Query->ActiveControl = QStringLiteral("QVDBMemo1");
    for (QPushButton* button : {Button_add, button_find, Button_Print, button_Ok})
        button->hide();

    Query->SetTableName(table);
    Query->SetSQLText(QStringLiteral("SELECT * FROM ") + table);
    const QString key = QStringLiteral("where %1 = :OLD_%1").arg(keyColumn);
    UpdateSQL1->ModifySQL = {QStringLiteral("update ") + table,
                             QStringLiteral("set %1 = :%1, %2 = :%2").arg(keyColumn, noteColumn), key};
    UpdateSQL1->InsertSQL = {QStringLiteral("insert into ") + table,
                             QStringLiteral("(%1, %2) values (:%1, :%2)").arg(keyColumn, noteColumn)};
    UpdateSQL1->DeleteSQL = {QStringLiteral("delete from ") + table, key};
    Query->AfterInsert = [this](TDataSet&) {
        Query->FieldByName(m_keyColumn)->SetAsString(MasterText(m_keyColumn));
    };
}

QString TOwnerNoteForm::MasterText(const QString& field) const {
    if (!MasterDataSet || MasterDataSet->IsEmpty())
        return QString();
    const TField* value = MasterDataSet->FindField(field);
    return value ? value->AsString() : QString();
}

void TOwnerNoteForm::FormShow() {
    TQVBasePopForm::FormShow();
    OpenNote();
}

void TOwnerNoteForm::OpenNote() {
    Label24->SetCaption(Heading());
    Query->CloseQuery();
    Query->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2 = :OWNER").arg(m_table, m_keyColumn));
    Query->ParamByName(QStringLiteral("OWNER")) = MasterText(m_keyColumn);
    Query->OpenQuery();
}

void TOwnerNoteForm::button_editClick() {
    // The owner's row is made by the first edit.
    if (Query->IsEmpty())
        AddRecordCommand(Query);
    else
        TQVBasePopForm::button_editClick();
}
