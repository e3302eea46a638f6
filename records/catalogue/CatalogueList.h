#pragma once

#include "records/catalogue/FieldCatalogue.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TFindFormDialog;
class TQVNDBGrid;
class TQVQuery;
class TSlotDesignerForm;

// Opens a catalogue dataset on the catalogue of a school year (of the school, for a profile
// without a year column). An empty catalogue gets the default rows of the school's kind: written
// for a school year, all or none (a failure is told, and the dataset stays empty); for a key
// that names no school year (isYear false) only put in the dataset, nothing stored under it.
void OpenCatalogue(TQVQuery& catalogue, const TCatalogueProfile& profile, const QString& year, bool isYear);

// The field catalogue of a list window: the window's catalogue query and the grid and query of
// its list, kept following the catalogue. The catalogue is loaded for a school year (or for the
// school), the defaults of the school's kind written when it has none; the list takes its field
// order and columns from it; the layout designer opens on it, and after a change the list goes
// round once: the catalogue read again, every user's stored layouts of the grid (and of the
// other lists of the year's catalogue) dropped, the columns rebuilt, the same node opened again.
class TCatalogueList {
public:
    TCatalogueList(const TCatalogueProfile& profile, TQVQuery* catalogue, TQVQuery* list, TQVNDBGrid* grid);

    const TCatalogueProfile& Profile() const { return m_profile; }
    // The school year loaded (empty for a catalogue of the whole school).
    const QString& Year() const { return m_year; }

    // Loads the catalogue of a school year (the year is ignored by a catalogue of the whole
    // school). A key that names no school year (isYear false) shows the defaults and keeps
    // nothing under that key: no catalogue rows and no column layouts. The grid's pending
    // layout is written under the catalogue it was made for first.
    void Load(const QString& year = {}, bool isYear = true);
    QList<TCatalogueRow> Rows() const;

    // The list's fields in the catalogue's order (the list query is closed for it).
    void ApplyFieldOrder();
    // Fresh columns from the catalogue, handed to the list query, the grid and the find dialog
    // (if any); the window keeps the print-field lists and sort choices.
    TCatalogueColumns ApplyColumns(TFindFormDialog* find = nullptr);

    // The layout designer over the catalogue, made by create; a per-year catalogue opens it only
    // on a school year. When a slot dialog changed the catalogue, the list goes round (busy shown
    // in front of the grid meanwhile): the catalogue read again, the stored layouts of every
    // user dropped (the grid's and the profile's other lists'), rebuild (the window's columns)
    // and reopen (the same node's list).
    // True when the list went round.
    bool Design(const std::function<std::unique_ptr<TSlotDesignerForm>()>& create,
                const std::function<void()>& rebuild, const std::function<void()>& reopen,
                QWidget* busy = nullptr);

    // Runs work (the columns of another catalogue, a reload) with busy, if any, shown over the
    // grid; the grid comes back to the front however the work ends.
    void WhileBusy(QWidget* busy, const std::function<void()>& work);

    // A school year was deleted: the designer is no longer offered on it (the grid's layout made
    // under its code went out of date with the year's stored layouts).
    void Forget(const QString& year);

private:
    const TCatalogueProfile& m_profile;
    TQVQuery* m_catalogue;
    TQVQuery* m_list;
    TQVNDBGrid* m_grid;
    QString m_year;
    bool m_isYear = false;
};
