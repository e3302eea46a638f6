#pragma once

#include "framework/QVGlobal.h"
#include "framework/QVTypes.h"
#include "windowkit/forms/QVFindComponent.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class TQVFindBaseForm;

// The owner's pop-up for a value: Value in = the value box text, ID in = empty, FieldName = the
// chosen field's column, Caption = the caption the find window offers it under (the layout's
// own, which the pop-up's title shows). An ID that comes back not empty means something was
// chosen, and the value box then shows Value.
using TPopupWindowEvent =
    std::function<void(QString& Value, QString& ID, QString& FieldName, const QString& Caption)>;
// The owner fills the emptied list box for the column Value of an "S" field.
using TNoSElectSQLEvent = std::function<void(QString& Value, QComboBox* ComboBox)>;

// What the two find components share: their properties, the field change and value button
// handlers they give their window, and the steps of Execute around the modal show. Each owns
// one find window, made with the component and freed with it.
class TFindDialogBase : public TQVFindComponent {
    Q_OBJECT

public:
    ~TFindDialogBase() override;

    TPopupWindowEvent PopupWindow;
    TNoSElectSQLEvent SelectSQL;
    TColor ColorNotOnFocus = GEditColor;
    TColor ColorOnFocus = GColorOnFocus;
    TColor Color = GEditColor;
    TLanguage Language = GB;
    QString Caption;
    int FieldIndex = -1;
    int ConnectionIndex = -1;
    // The find window offers its all-data button.
    bool OffersAllData = false;

    // True when the window was closed with the all-data button.
    bool GetAllData() const;

    // The field box's change handler: sets up the value editor, and has the owner fill the list
    // box of an "S" field.
    void FieldChanged();
    // The value button: the date picker for date fields, the owner's pop-up for the pop-up
    // codes.
    void ValueButtonClick();
    // The focus and background colours of the seven value controls.
    void ApplyColors();

protected:
    TFindDialogBase(QObject* owner, std::unique_ptr<TQVFindBaseForm> form);
    TQVFindBaseForm* BaseForm() const { return m_form.get(); }

    // The steps before the show: handlers, dialect, colours, input method, boxes ready.
    void PrepareExecute();
    // Selects the FieldIndex and ConnectionIndex items.
    void SelectIndexes();
    // Caption, all-data button, foreground and modal show; true for OK.
    bool ShowModal();

private:
    std::unique_ptr<TQVFindBaseForm> m_form;
};
