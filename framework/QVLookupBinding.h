#pragma once

#include "platform/data/TFieldDataLink.h"

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;
class TDataSource;

// The rows of another dataset offered as choices: each row's ListField is shown, and picking
// it stores its KeyField in the bound field.
struct TLookupSource {
    TDataSource* ListSource = nullptr;
    QString KeyField;
    QString ListField;

    QList<QPair<QVariant, QString>> Items() const;
};

// The field binding of the data lookup controls (list box and combo box): the lookup's rows
// become the control's items, again whenever the lookup's rows change; the item whose key the
// bound field holds is the current one; a picked item's key is written to the field while the
// record may be edited, and otherwise the field's item comes back.
class TQVLookupBinding {
public:
    // How the control shows its items: empties its list, adds one item, makes the item at an
    // index current (-1: none).
    struct TItemView {
        std::function<void()> Clear;
        std::function<void(const QString& text)> Add;
        std::function<void(int index)> SetCurrent;
    };

    // The owner ends the connection to the lookup's rows when it goes; the link is the
    // control's own and outlives the binding.
    TQVLookupBinding(QObject* owner, TFieldDataLink& link, TItemView view);

    void SetLookup(const TLookupSource& lookup);
    // The value may not change: the record is not being edited, or the field cannot change.
    bool Locked() const { return !m_link.Editing() || !m_link.CanModify(); }
    // The user picked the item at index.
    void Picked(int index);
    // The keys a locked control still takes: those that leave it or close the window.
    static bool PassesLock(int key);

private:
    void fill();
    void dataChange();

    QObject* m_owner;
    TFieldDataLink& m_link;
    TItemView m_view;
    TLookupSource m_lookup;
    QList<QVariant> m_keys;
    QMetaObject::Connection m_listConnection;
    bool m_loading = false;
};
