#pragma once

#include "windowkit/forms/QVDFormUnit.h"

#include <memory>

class TCatalogueList;
class TFindFormDialog;
class TQVNDBGrid;

// The staff roll: the members of staff in a list whose columns, find fields and sort choices
// follow the staff field catalogue, and whose settings button opens the staff layout designer.
// The smallest catalogue-driven list window, written as every such window is.
class TStaffRollForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TStaffRollForm(QWidget* owner = nullptr);
    ~TStaffRollForm() override;

    TQVNDBGrid* DBGrid1;
    TQVQuery* QyFieldName;
    TFindFormDialog* FindFormDialog;

    // The settings button: the layout designer, then the list again as the catalogue now is.
    void Button_OtherClick();

protected:
    void FormShow() override;

private:
    void applyCatalogue();

    std::unique_ptr<TQVQuery> m_fieldQuery;
    std::unique_ptr<TCatalogueList> m_catalogue;
};
