/*
 * Drives a find window on behalf of its owner component. PrepareExecute hooks the window's
 * callbacks to this object and copies the properties over, SelectIndexes applies the presets, and
 * ShowModal runs the window. While it is open, a field change or a press of the value button comes
 * back here and is passed on to the owner's SelectSQL or PopupWindow when set.
 */
#include "windowkit/find/FindDialogBase.h"

#include "framework/QVControl.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/SelectDateUnit.h"
#include "windowkit/find/QVFindBaseForm.h"

#include <QCalendarWidget>
#include <QFont>
#include <QPalette>
#include <QPushButton>

TFindDialogBase::TFindDialogBase(QObject* owner, std::unique_ptr<TQVFindBaseForm> form)
    : TQVFindComponent(owner)
    , m_form(std::move(form)) {}

// Defined here because the unique_ptr needs the complete window type to delete it, and the header
// only declares that type.
TFindDialogBase::~TFindDialogBase() = default;

bool TFindDialogBase::GetAllData() const {
    return m_form->AllData;
}

void TFindDialogBase::FieldChanged() {
    QString value;
    // FieldChange returns a column name only for a field whose list the owner must fill; otherwise
    // value stays empty and the list is left as FieldChange set it.
    m_form->FieldChange(value);
    if (value.isEmpty() || !SelectSQL)
        return;
    m_form->ComboBox3->clear();
    SelectSQL(value, m_form->ComboBox3);
}

void TFindDialogBase::ValueButtonClick() {
    TQVFindBaseForm* form = m_form.get();
    const QString code = form->CurrentFindType;
    if (code == QLatin1String("D") || code == QLatin1String("DLS")) {
        TDateForm picker(form);
        QPalette calendar = picker.Calendar->palette();
        calendar.setColor(QPalette::Base, TColorToQColor(Color));
        picker.Calendar->setPalette(calendar);
        picker.button_ok->setText(QStringLiteral("确认[F3]"));
        picker.button_close->setText(QStringLiteral("关闭[F12]"));
        picker.setWindowTitle(QStringLiteral("日期选择窗口"));
        // Only the single-condition window gives the picker a font by language.
        if (form->Window() == TFindWindow::Simple) {
            QFont font =
                Language == BIG5 ? QFont(QStringLiteral("新細明體"), 11) : QFont(QStringLiteral("宋体"), 9);
            picker.setFont(font);
        }
        ForceForegroundFocus(&picker);
        if (picker.exec() == mrOk)
            form->DateEdit->setText(picker.Calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Date codes reach this test too, after their picker has closed.
    if (!FindCodeHasPopup(code, form->Window()))
        return;
    // Unlocked before the pop-up opens, so the operator box stays open even if nothing is chosen
    // there.
    if (code == QLatin1String("BF"))
        form->ComboBox2->setEnabled(true);
    if (!PopupWindow)
        return;
    form->PopupValue = form->DateEdit->text();
    // Emptied first, because an ID still empty after the call is the sign that nothing was chosen.
    form->PopupID.clear();
    PopupWindow(form->PopupValue, form->PopupID, form->CurrentFieldName, form->CurrentFieldCaption);
    if (!form->PopupID.isEmpty())
        form->DateEdit->setText(form->PopupValue);
}

void TFindDialogBase::ApplyColors() {
    TQVFindBaseForm* form = m_form.get();
    const QList<TQVControl*> controls{form->ComboBox1, form->ComboBox2, form->ComboBox3, form->MonthEdit,
                                      form->YearEdit,  form->TextEdit,  form->DateEdit};
    for (TQVControl* control : controls) {
        control->ColorOnFocus = ColorOnFocus;
        control->NormalColor = ColorNotOnFocus;
        control->SetColor(Color);
    }
}

void TFindDialogBase::PrepareExecute() {
    TQVFindBaseForm* form = m_form.get();
    form->DateEdit->OnButtonClick = [this] { ValueButtonClick(); };
    form->SqlType = SqlType;
    // Must be set before SelectIndexes, whose change of the field box is what calls it.
    form->OnFieldChange = [this] { FieldChanged(); };
    ApplyColors();
    for (TQVControl* control : WindowControls(form))
        control->ImeName = ImeName;
    // The boxes are filled before the preset items are selected, so that a field list handed
    // over since the last find can be preset too.
    form->RefillBoxes();
}

void TFindDialogBase::SelectIndexes() {
    TQVFindBaseForm* form = m_form.get();
    if (FieldIndex != -1) {
        form->ComboBox1->setCurrentIndex(FieldIndex);
        // Selecting the index that is already current emits no change signal, so the old value
        // texts are cleared here explicitly.
        form->ClearValueTexts();
    }
    // Comes after the field, whose change can add or remove 相似 at the top of the operator box. The
    // index counts in the resulting list: with 相似 and 等于 leading, 1 means 等于, but the item after
    // it once 相似 is gone.
    if (ConnectionIndex != -1)
        form->ComboBox2->setCurrentIndex(ConnectionIndex);
}

bool TFindDialogBase::ShowModal() {
    TQVFindBaseForm* form = m_form.get();
    form->setWindowTitle(Caption + QStringLiteral("查找窗口"));
    form->AllDataButton->setVisible(OffersAllData);
    ForceForegroundFocus(form);
    // An owner that is not a widget makes the cast give null, so ExecFor then gets no parent
    // window.
    return ExecFor(*form, qobject_cast<QWidget*>(parent())) == mrOk;
}
