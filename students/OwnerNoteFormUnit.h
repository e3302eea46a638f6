#pragma once

#include "app/forms/QVBasePopFormUnit.h"

class TDataSet;
class TQV3DLabel;
class TQVDBMemo;

// The note of one owner (a student or a class): one memo row in the owner's note table, made by
// the first edit. The creator sets MasterDataSet (its current row is the owner) and Rights,
// shows the window modally and frees it.
class TOwnerNoteForm : public TQVBasePopForm {
    Q_OBJECT

public:
    TDataSet* MasterDataSet = nullptr;
    TQV3DLabel* Label24;
    TQVDBMemo* QVDBMemo1;

    // Reopens the note of the master row.
    void OpenNote();

protected:
    TOwnerNoteForm(const QString& table, const QString& keyColumn, const QString& noteColumn, QWidget* owner);

    void FormShow() override;
    void button_editClick() override;
    QString MasterText(const QString& field) const;
    virtual QString Heading() const = 0;

private:
    QString m_table;
    QString m_keyColumn;
};
