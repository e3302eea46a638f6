#pragma once

#include "windowkit/find/FindDialogBase.h"

class TQVFindSimpleForm;

// The find component of a list that needs one condition at a time (the users window): Execute
// shows the single-condition find window; after OK the owner reads the one condition
// (GetSQL), after all data it runs its statement for all rows.
class TFindSimpleFormDialog : public TFindDialogBase {
    Q_OBJECT

public:
    explicit TFindSimpleFormDialog(QObject* owner = nullptr);
    ~TFindSimpleFormDialog() override;

    TQVFindSimpleForm* Form() const;

    // Hands over the searchable fields; the boxes are rebuilt at the next show.
    void SetFieldsData(const TFieldsDataArray& value);
    void SetConnectNames(const TFindConnectNamearray& names);

    // Shows the window; true when it closed with OK or all data.
    bool Execute();
    // The condition of the last OK, without connective and without brackets of its own.
    void GetSQL(QString& sql) const;
};
