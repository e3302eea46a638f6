#pragma once

#include "framework/QVFun.h"
#include "platform/gui/Colors.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/print/RecordPrint.h"
#include "windowkit/forms/QVDFormUnit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;
class TCatalogueList;
class TDataSet;
class TFindFormDialog;
class TQuery;
class TQV3DLabel;
class TQVNDBGrid;
class TQVQuery;
class TQVTreeView;
class TRecordSheet;
class TSlotDesignerForm;
struct TCatalogueProfile;
struct TRecordSheetProfile;

// What sets one tree-and-list window's frame apart from the others'.
struct TTreeListFrame {
    // The grid of the window's list, named as its users' stored column layouts know it.
    const char* GridName = "DBGrid1";
    // The indent of a level of the tree; none keeps the style's.
    std::optional<int> TreeIndentation;
};

// The print command of a list whose current record also prints on a sheet of its own: the two
// choices offered, the list's job and the sheet's. The list prints and exports the window's
// Query with the catalogue's list print fields; the sheet the catalogue's sheet print fields
// from the prepared sheet (from the list where no record could be prepared).
struct TListOrSheetPrint {
    QString ListChoice;
    QString SheetChoice;
    TPrintJob List;
    // The grid does not follow the list while a template walks its rows.
    bool GridStill = false;
    TPrintJob Sheet;
};

// A list window of records under a tree: the tree on the left, on the right the caption of the
// find over the grid of the list with its busy panel, and the bars of buttons the window adds
// under them. It keeps the find's condition and the list's order, lays the list out from a field
// catalogue when the window has one, keeps the users' column layouts of its grids, and prints the
// list or the current record's sheet through the template chooser.
class TTreeListForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TTreeListForm(const TTreeListFrame& frame, QWidget* owner = nullptr);
    ~TTreeListForm() override;

    TQVTreeView* Tree() const { return m_tree; }
    // The grid of the window's Query.
    TQVNDBGrid* Grid() const { return m_grid; }
    // Shown over the grid while the list is laid out again.
    QLabel* BusyPanel() const { return m_busy; }
    TFindFormDialog* FindDialog() const { return m_find; }

    // The last find's condition for the list's WHERE clause; empty for every row.
    const QString& FindCondition() const { return m_findCondition; }
    // The ORDER BY clause of one of the window's lists (of its Query unless another is named);
    // empty until the next list of it chooses one.
    QString OrderBy(const TDataSet* list = nullptr) const;
    // What the window's field catalogue made of the list: its columns, print fields and sort
    // choices.
    const TCatalogueColumns& Columns() const { return m_columns; }
    // The window's field catalogue, as the record editors and the designer read it.
    TQVQuery* CatalogueQuery() const { return m_catalogueQuery.get(); }

    // The current record's prepared sheet; null until the first one.
    TQuery* SheetQuery() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The window came to the front holding a grid layout whose stored layouts went meanwhile:
    // another window designed the sheet the columns come from anew, or deleted its school year.
    // A window whose columns follow such a sheet lays them out again.
    virtual void LayoutsRemovedElsewhere() {}

    // The window's own controls beside the tree, made with TreePane() as their parent.
    QWidget* TreePane() const;
    void PlaceAboveTree(QWidget* widget);
    void PlaceUnderTree(QWidget* widget);
    // A bar of buttons kept centred under the list, in a holder of its own of the height given.
    QFrame* AddButtonBar(const char* holderName, const char* barName, int height);
    // A dataset whose names the list looks up read again (after the window changed them), the
    // grid showing them at once.
    void ReadLookupsAgain(TQVQuery* lookups);
    // A further grid in the grid's place, over another dataset of the window.
    TQVNDBGrid* AddGrid(const char* name, TQVQuery* dataSet);
    // The rows the window marks are drawn on their own background, and in their own text colour
    // when selected.
    void MarkRows(const std::function<bool(int row)>& marked, TColor selectedText, TColor background);
    // Keeps each user's column widths and order of the grid under the window key; in the table
    // given, else in the one the catalogue names.
    static void KeepLayout(TQVNDBGrid* grid, const QString& formName, const QString& table = {});

    // Shows the find window; with a find, its condition is kept and its text shown over the
    // list, and the list is forgotten with the orders of all the window's lists, to be read
    // anew. False when the window was closed without one. With readAgain, the list is read
    // under the new find at once; a read that fails (the list then shows what it showed) puts
    // the find, the orders and the list's node back as they were, so that what the window says
    // over the list goes with the rows shown.
    bool RunFind(const std::function<void()>& readAgain = {});
    // A condition of the window's own, with the caption shown for it and the fields it was made
    // on (none for a condition of no field's).
    void SetFind(const QString& condition, const QString& caption = {}, const TFieldsDataArray& fields = {});
    // Hands the find window the fields the list shows, with the layout they belong to (a school
    // year's code; empty for a layout of the whole school). A find and an order are made on one
    // layout's fields, and mean nothing on another's (the column of one year's 音乐 holds
    // another year's 地理): the list shown with another layout's fields is read without either
    // until they are asked again, and the caption over it says that no find is applied. Within
    // one layout, a designer's change drops the find made on a field that is no longer the same
    // field (the same caption on the same column, of the same kind), and the orders that sort by
    // one; a find and an order whose fields all stay, stay.
    void OfferFindFields(const TFieldsDataArray& fields, const QString& layout);
    // The order of the next list: asked for among the sort choices when none is kept, else the
    // default.
    void ChooseOrder(const QString& defaultOrder);
    void SetOrderBy(const QString& order = {}, const TDataSet* list = nullptr);

    // The tree node the open list was read for: while it is open, the list of the same node is
    // read again only once the window forgot it (as a find does).
    bool ListIsOpenFor(const QString& key) const;
    void ListOpenedFor(const QString& key) { m_listKey = key; }
    void ForgetList() { m_listKey.clear(); }
    // From the creation until the window reads its list, and while the window holds it again, a
    // selection in the tree reads no list.
    bool ListHeld() const { return m_listHeld; }
    void HoldList() { m_listHeld = true; }
    void ReleaseList() { m_listHeld = false; }

    // The field catalogue of the list (the window's QyFieldName) with the member's profile; the
    // grid keeps its layouts under the window's name and rules its empty rows.
    void SetUpCatalogue(const TCatalogueProfile& profile);
    TCatalogueList& Catalogue() const { return *m_catalogue; }
    // The list's field order and columns anew from the catalogue, the find window's fields
    // those of the catalogue's school year (OfferFindFields).
    void ApplyCatalogue();
    // What the window derives from the columns besides (the captions in its messages).
    virtual void CatalogueApplied() {}
    // The settings button "设 置", the administrators' alone: the layout designer that create
    // makes, and after a change the list laid out again and reopened on its node.
    void OfferDesigner(const std::function<std::unique_ptr<TSlotDesignerForm>()>& create,
                       const std::function<void()>& reopen);

    // Shows a record editor of the list modally: on the window's Query and its data source, with
    // its rights and its field catalogue.
    template <typename Editor> void ShowEditor(Editor& editor) {
        editor.ShowDataSet = Query;
        editor.OpenerSource = DS;
        editor.Rights = Rights;
        editor.FieldDataSet = CatalogueQuery();
        ForceForegroundFocus(&editor);
        editor.exec();
    }

    // The current record's sheet, with the datasets of its look-ups in the profile's order.
    void SetUpSheet(const TRecordSheetProfile& profile, const QList<TDataSet*>& lookups);
    // Asks between the list and the sheet and prints the one chosen; the sheet is dropped
    // afterwards.
    void PrintListOrSheet(const TListOrSheetPrint& print);

private:
    void buildFrame(const TTreeListFrame& frame);
    // Fills the sheet with the current record of the list, its memos and its photograph; false
    // when the list has no record. The sheet is never written.
    bool prepareSheet();
    // A column of widgets filling the holder, without margins or gaps.
    static QVBoxLayout* stack(QWidget* holder);
    // A grid of the dataset at the end of the place's column.
    static TQVNDBGrid* placeGrid(QWidget* place, const char* name, TQVQuery* dataSet);
    // The strip over the list that holds the find's caption.
    QFrame* findStrip() const;

    // The tree in its pane, the find's caption in its strip over the list and the grid with
    // the busy panel in their place; the window's bars go under them.
    TQVTreeView* m_tree;
    TQV3DLabel* m_findTitle;
    TQVNDBGrid* m_grid;
    QLabel* m_busy;
    TFindFormDialog* m_find;

    QString m_findCondition;
    // The fields the find was made on.
    TFieldsDataArray m_findFields;
    // The layout the find window's fields belong to, and those fields; none before the first.
    std::optional<QString> m_findLayout;
    TFieldsDataArray m_offeredFields;
    QHash<const TDataSet*, QString> m_orders;
    QString m_listKey;
    bool m_listHeld = true;
    TCatalogueColumns m_columns;
    std::unique_ptr<TQVQuery> m_catalogueQuery;
    std::unique_ptr<TCatalogueList> m_catalogue;
    std::unique_ptr<TRecordSheet> m_sheet;
    QList<TDataSet*> m_sheetLookups;
};
