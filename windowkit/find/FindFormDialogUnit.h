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
    // The field descriptions its conditions were made on; none after all data.
    TFieldsDataArray Fields;
};

// The find component of the list windows: shows the multi-condition find window and answers with
// the condition for the owner's WHERE clause (the window's fragments, in order, in one pair of
// brackets) and the text of its condition lines; after all data the condition is empty and the
// owner reads every record.
//
// Owners: SetFieldsData once the field descriptions exist (a catalogue's ApplyColumns hands
// them over), OffersAllData where the window offers all data, and at each find Ask. Execute and
// the readers after it are the steps Ask is made of.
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
