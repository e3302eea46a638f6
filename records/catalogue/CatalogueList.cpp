#include "records/catalogue/CatalogueList.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVStoredLayouts.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/forms/QVAppFun.h"

#include <QScopeGuard>
#include <QWidget>

void OpenCatalogue(TQVQuery& catalogue, const TCatalogueProfile& profile, const QString& year, bool isYear) {
    catalogue.CloseQuery();
    // The catalogue's rows are written by the designer's slot dialogs and the seeding alone: rows
    // the dataset holds for a key without a catalogue stay in its cache.
    catalogue.SetCachedUpdates(true);
    if (profile.PerYear()) {
        catalogue.SetSQLText(QStringLiteral("SELECT * FROM  %1 WHERE %2 = :YEAR ORDER BY FIELD_ORDER")
                                 .arg(profile.Table, profile.YearColumn));
        catalogue.ParamByName(QStringLiteral("YEAR")) = year;
    } else {
        catalogue.SetSQLText(QStringLiteral("SELECT  *  FROM  %1 ORDER BY FIELD_ORDER").arg(profile.Table));
    }
    catalogue.OpenQuery();
    if (!catalogue.IsEmpty())
        return;

    const QList<TCatalogueRow>& defaults =
        SchoolDefaultCatalogue(TDatabase::byName(TSession::MainDatabaseName), profile);
    if (!isYear && profile.PerYear()) {
        // The list shows the default columns, and nothing is stored under a key no year has.
        for (const TCatalogueRow& row : defaults) {
            catalogue.Append();
            WriteCatalogueRow(catalogue, profile, row, year);
            catalogue.Post();
        }
        catalogue.First();
        return;
    }
    try {
        SeedCatalogue(TDatabase::byName(TSession::MainDatabaseName), profile, year, defaults);
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("数据库操作过程发生错误"), error);
    }
    catalogue.CloseQuery();
    catalogue.OpenQuery();
}

TCatalogueList::TCatalogueList(const TCatalogueProfile& profile, TQVQuery* catalogue, TQVQuery* list,
                               TQVNDBGrid* grid)
    : m_profile(profile)
    , m_catalogue(catalogue)
    , m_list(list)
    , m_grid(grid) {
    m_grid->LayoutTable = profile.LayoutTable;
    m_grid->LayoutDatabase = TSession::MainDatabaseName;
}

void TCatalogueList::Load(const QString& year, bool isYear) {
    m_grid->FlushLayout();
    m_year = year;
    m_isYear = isYear || !m_profile.PerYear();
    // Layouts are kept per school year; a key that names none keeps none.
    if (m_profile.PerYear())
        m_grid->FormName = m_isYear ? m_profile.LayoutPrefix + year : QString();
    OpenCatalogue(*m_catalogue, m_profile, year, m_isYear);
}

QList<TCatalogueRow> TCatalogueList::Rows() const {
    return CatalogueRows(*m_catalogue);
}

void TCatalogueList::ApplyFieldOrder() {
    m_list->CloseQuery();
    // The leading columns, the catalogue's fields in slot order, then the rest as the table has
    // them; the user's stored layout may reorder them afterwards.
    m_list->FieldOrder = CatalogueColumns(m_profile, Rows()).FieldOrder;
}

TCatalogueColumns TCatalogueList::ApplyColumns(TFindFormDialog* find) {
    const TCatalogueColumns columns = CatalogueColumns(m_profile, Rows());
    m_list->SetFieldsData(columns.FieldsData);
    m_grid->SetFieldsData(columns.FieldsData);
    if (find)
        find->SetFieldsData(columns.FieldsData);
    return columns;
}

bool TCatalogueList::Design(const std::function<std::unique_ptr<TSlotDesignerForm>()>& create,
                            const std::function<void()>& rebuild, const std::function<void()>& reopen,
                            QWidget* busy) {
    // A key that names no school year has no catalogue of its own to design.
    if (!m_isYear) {
        ShowPrompt(m_profile.NoYearPrompt);
        return false;
    }
    {
        const std::unique_ptr<TSlotDesignerForm> designer = create();
        GiveOwner(*designer, busy);
        designer->FieldDataSet = m_catalogue;
        designer->YearClassId = m_year;
        ForceForegroundFocus(designer.get());
        designer->exec();
        if (!designer->Changed)
            return false;
    }
    WhileBusy(busy, [&] {
        m_catalogue->CloseQuery();
        m_catalogue->OpenQuery();
        m_list->CloseQuery();
        // Every grid's layouts of the catalogue's list go: those of the school year, or of the
        // window; and those of the other lists of the year, also where one of them is open. The
        // list's own grid reads its layout again when the list opens anew, so that a column its
        // user sets from then on is kept as any other.
        try {
            const TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
            StoredLayouts::Remove(database, m_profile.LayoutTable,
                                  m_profile.PerYear() ? m_profile.LayoutPrefix + m_year : m_grid->FormName);
            for (const TYearLayoutKey& other : m_profile.OtherLayouts)
                StoredLayouts::Remove(database, other.Table, other.FormName(m_year));
        } catch (const std::exception& error) {
            ShowFailure(QStringLiteral("恢复默认显示设置过程发生错误"), error);
        }
        m_grid->LayoutApplied = false;
        rebuild();
        m_grid->ApplyLayout();
        reopen();
    });
    return true;
}

void TCatalogueList::WhileBusy(QWidget* busy, const std::function<void()>& work) {
    if (busy) {
        busy->setGeometry(m_grid->geometry());
        busy->show();
        busy->raise();
    }
    // The grid comes back to the front however the work ends.
    const auto front = qScopeGuard([this, busy] {
        if (busy)
            busy->hide();
        m_grid->raise();
    });
    work();
}

void TCatalogueList::Forget(const QString& year) {
    // The grid's layout made under the year's code is outdated with the year's stored layouts
    // and never written; the designer is no longer offered on the year.
    if (m_profile.PerYear() && m_year == year)
        m_isYear = false;
}
