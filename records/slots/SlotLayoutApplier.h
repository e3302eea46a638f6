#pragma once

#include "records/slots/SlotLayout.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRect>
#include <QVector>

class QLabel;
class QWidget;
class TDataSet;
class TDataSource;

// Puts a computed slot layout onto a window's widgets: the controls and the slot captions
// ("Label1" to the note slot's label) are the panel's children by object name. Bound controls
// get the data source and their field, and a tab stop when they stand in a slot (a control bound
// without one stays out of sight and out of the tab order); the tab chain follows the tab orders
// of the laid-out controls. A name the panel does not hold is skipped.
void ApplySlotLayout(QWidget* panel, const TSlotLayout& layout, TDataSource* source);

// The rows of an open catalogue dataset in its order, each slot read from FIELD_ORDER as a number
// (an empty or non-numeric order gives 0). The dataset's current row stays where it is.
QList<TSlotCatalogueRow> SlotCatalogueRows(const TDataSet* catalogue);

// The slot panel of a record window: its slot captions and slot controls made from the
// profile's geometry, and the layouts of a catalogue put onto them. Every layout starts from the
// form's state (each control parked where the form keeps it, at its form width, unbound and out
// of the tab order; each caption free, visible and in its form place), so that laying a panel out
// again after a designer change leaves no control of the earlier layout bound or in sight.
class TSlotPanel {
public:
    // Builds the captions and the profile's controls on panel, which owns them.
    TSlotPanel(QWidget* panel, const TSlotProfile& profile);

    QWidget* Panel() const { return m_panel; }
    const TSlotProfile& Profile() const { return m_model.Profile(); }
    QWidget* Control(const QString& name) const { return m_controls.value(name); }
    template <typename T> T* Control(const QString& name) const { return dynamic_cast<T*>(Control(name)); }
    // The caption of slot 1 .. the note slot.
    QLabel* Caption(int slot) const { return m_captions.at(slot - 1); }
    const QVector<QLabel*>& Captions() const { return m_captions; }

    // Lays the catalogue out on the panel, bound to source, from the form's state.
    const TSlotLayout& LoadFieldSlots(const QList<TSlotCatalogueRow>& catalogue, TDataSource* source);
    // The layout in force, and the free-text control it recorded for a slot (null where none).
    const TSlotLayout& Layout() const { return m_layout; }
    // The caption of a field in the catalogue laid out (its first row of that name); empty where
    // the catalogue has none. The panel's windows name a field by it (a picker's title, a
    // message), never by another layout's caption.
    QString FieldCaption(const QString& field) const;
    QWidget* TextSlotControl(int slot) const;

private:
    void resetToForm();
    // Each shown caption whole in the room before its box, the form's captions and the layout's.
    void fitCaptions();

    QWidget* m_panel;
    TSlotLayoutModel m_model;
    QHash<QString, QWidget*> m_controls;
    // Every control a layout may touch, with its place on the form.
    QList<QPair<QWidget*, QRect>> m_formPlaces;
    QVector<QLabel*> m_captions;
    QVector<QRect> m_captionPlaces;
    TSlotLayout m_layout;
    QList<TSlotCatalogueRow> m_catalogue;
};
