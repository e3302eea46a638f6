#pragma once

#include "records/owner/OwnerHeading.h"

#include <QString>
#include <functional>

class QPushButton;
class QWidget;
class TDataSet;
class TQVDataSource;

// The record that attachments and notes belong to, as the window that opens them hands it over.

// The owner of an attachment list or a note: either the current row of a dataset of the
// creator, or a key and a title the creator names. MasterDataSet is the creator's list (the
// students); OwnerDataSet, when set, holds the owning rows (the student's score records) and
// is the one that walking moves; without it the master row owns.
class TRecordOwner {
public:
    TDataSet* MasterDataSet = nullptr;
    TDataSet* OwnerDataSet = nullptr;
    // Set by a creator that names the owner itself; they win over the datasets.
    QString Key;
    QString Title;

    // The dataset whose current row owns, and that walking moves; none when the creator named
    // the owner by key.
    TDataSet* Owner() const;
    // The owner's key in the column that holds it: Key, else that field of the owning row.
    QString KeyOf(const QString& keyColumn) const;
    // A field of the master or the owning row; empty without a row or a field of that name.
    QString Text(THeadingSource source, const QString& field) const;
    QString Heading(const TOwnerHeading& heading) const;
    // Whether there is an owner: a key, or an owning row.
    bool Present() const;

    enum class TMove { First, Prior, Next, Last };
    // Moves the owning dataset and runs `reload`; a prior move on the first row or a next move
    // on the last one says so after the reload. Nothing happens without owning rows.
    void Move(TMove move, const std::function<void()>& reload) const;
};

// The walking row "首条", "前条", "下条", "末条" under a window's buttons, moving the owner.
struct TOwnerMoves {
    QWidget* Panel = nullptr;
    QPushButton* First = nullptr;
    QPushButton* Prior = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* Last = nullptr;
};
// Adds the row (named Panel4, button1_first ... button1_last) at the bottom of the window's
// vertical layout; each move reloads the window through `reload`. The window's data source
// enables the row while browsing only: a move in the middle of an edit would drop what is typed.
TOwnerMoves AddOwnerMoves(QWidget* window, const TRecordOwner& owner, int sideMargin, TQVDataSource* source,
                          const std::function<void()>& reload);
