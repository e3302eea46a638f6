#pragma once

#include "windowkit/find/FindDialogBase.h"

#include <QString>
#include <QStringList>
#include <optional>

class TQVFindForm;

// What a find gave a list: the condition for its WHERE clause (empty after all data: every row)
// and the text of the condition lines, for the caption over the list.
struct TFindAnswer {
    QString Condition;
    QString Text;
};

// The find component of the list windows: Execute shows the multi-condition find window; after
// OK the owner reads the fragments (GetSQLList) and puts them, in order and in one pair of
// brackets (GetWhereText), into its WHERE clause; after all data it asks for every record.
//
// Owners: SetFieldsData once the field descriptions exist; at each find Execute, then
// GetAllData, else GetWhereText (or GetSQLList); GetConditionText for a caption.
class TFindFormDialog : public TFindDialogBase {
    Q_OBJECT

public:
    explicit TFindFormDialog(QObject* owner = nullptr);
    ~TFindFormDialog() override;

    TQVFindForm* Form() const;

    // Hands over the searchable fields; the conditions of earlier finds are lost.
    void SetFieldsData(const TFieldsDataArray& value);
    // Empties the boxes, the value texts and the condition list.
    void ClearConditions();
    void SetConnectNames(const TFindConnectNamearray& names);

    // Shows the window; true when it closed with OK or all data.
    bool Execute();
    // Shows the window; what the find gave, or nothing when the window was closed without one.
    std::optional<TFindAnswer> Ask();
    // The fragments: the first without a connective, every later one beginning with " and "
    // or " or "; empty after all data.
    const QStringList& GetSQLList() const;
    // The fragments in order inside one pair of brackets; empty after all data.
    QString GetWhereText() const;
    // All condition lines joined with nothing between them.
    void GetConditionText(QString& text) const;
};
