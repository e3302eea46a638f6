/*
 * Builds the controls the find windows share and keeps them in step with the chosen field.
 * Choosing a field calls OnFieldChange, whose handler is expected to call FieldChange; that looks
 * up the field's editor row and sets the visible editor, the operators and the pop-up state.
 * BuildCondition later gathers the boxes' contents and has BuildFindCondition make the condition
 * or name the control to correct. The operator box changes along the way, because 相似 is taken out
 * for some fields and put back for others.
 */
#include "windowkit/find/QVFindBaseForm.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVPlaceWidget.h"
#include "windowkit/forms/QVGuards.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Both captions are compared with the operator box's item texts, so they must match the captions
// in ConnectNames exactly.
const QString LikeCaption = QStringLiteral("相似");
const QString EqualCaption = QStringLiteral("等于");

QLabel* placeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    QLabel* label = PlaceWidget<QLabel>(parent, name, geometry);
    label->setText(text);
    return label;
}

} // namespace

TQVFindBaseForm::TQVFindBaseForm(TFindWindow window, const QSize& clientSize)
    : TQVDialog(nullptr)
    , m_window(window) {
    setWindowTitle(QStringLiteral("查找窗口"));
    setFixedSize(clientSize);

    Panel1 = PlaceWidget<QFrame>(this, "Panel1", QRect(0, 0, clientSize.width(), clientSize.height()));
    Panel1->setFrameShape(QFrame::NoFrame);
    QFont plain(QStringLiteral("宋体"));
    plain.setPixelSize(13);
    plain.setBold(false);
    Panel1->setFont(plain);

    Panel2 = PlaceWidget<QFrame>(Panel1, "Panel2", QRect(4, 4, clientSize.width() - 8, 63));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);

    Label1 = placeLabel(Panel2, "Label1", QRect(8, 8, 150, 14), QStringLiteral("查找字段"));
    Label2 = placeLabel(Panel2, "Label2", QRect(168, 8, 80, 14), QStringLiteral("查找关系"));
    Label3 = placeLabel(Panel2, "Label3", QRect(254, 8, 150, 14), QStringLiteral("查找值"));
    Label5 = placeLabel(Panel2, "Label5", QRect(254, 8, 76, 14), QStringLiteral("查找年份"));
    Label6 = placeLabel(Panel2, "Label6", QRect(335, 8, 76, 14), QStringLiteral("查找月份"));

    ComboBox1 = PlaceWidget<TQVComboBox>(Panel2, "ComboBox1", QRect(8, 24, 155, 21));
    ComboBox1->setEditable(false);
    ComboBox2 = PlaceWidget<TQVComboBox>(Panel2, "ComboBox2", QRect(168, 24, 81, 21));
    ComboBox2->setEditable(false);

    // The value editors lie on top of each other and showEditor picks the visible one. Year and
    // month together fill the width of a single box: 254 + 76 leaves a gap of 5 before 335, and
    // 335 + 76 = 411 = 254 + 157.
    YearEdit = PlaceWidget<TQVEdit>(Panel2, "YearEdit", QRect(254, 24, 76, 21));
    YearEdit->EditType = etInteger;
    YearEdit->SetMaxLength(4);
    MonthEdit = PlaceWidget<TQVEdit>(Panel2, "MonthEdit", QRect(335, 24, 76, 21));
    MonthEdit->EditType = etInteger;
    MonthEdit->SetMaxLength(2);
    TextEdit = PlaceWidget<TQVEdit>(Panel2, "TextEdit", QRect(254, 24, 157, 21));
    DateEdit = PlaceWidget<TQVComboEdit>(Panel2, "DateEdit", QRect(254, 24, 157, 21));
    DateEdit->SetGlyphKind(gkEllipsis);
    // The date picker, or the value list of the field, is every user's of the find.
    NameRoad(DateEdit->Button(), {});
    ComboBox3 = PlaceWidget<TQVComboBox>(Panel2, "ComboBox3", QRect(254, 24, 157, 21));

    // The text box is the value editor until a field is chosen.
    showEditor(TFindEditor::Text);

    SureButton = PlaceWidget<QPushButton>(Panel1, "SureButton", QRect(0, 0, 75, 25));
    SureButton->setText(QStringLiteral("确认[F3]"));
    AllDataButton = PlaceWidget<QPushButton>(Panel1, "AllDataButton", QRect(0, 0, 75, 25));
    AllDataButton->setText(QStringLiteral("全部数据"));
    CloseButton = PlaceWidget<QPushButton>(Panel1, "CloseButton", QRect(0, 0, 75, 25));
    CloseButton->setText(QStringLiteral("关闭[F12]"));

    // The handler is looked up at each change, so it can be assigned after construction; until
    // then a change does nothing.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (OnFieldChange)
            OnFieldChange();
    });
    connect(TextEdit, &QLineEdit::textChanged, this, [this] { TextEditChange(); });
}

// ------------------------------------------------------------------------------------------
// Show and field change

void TQVFindBaseForm::RefillBoxes() {
    if (!NeedRefill)
        return;
    {
        // The first item added to an empty combo box becomes current and would signal a field
        // change while the boxes are half filled.
        const QSignalBlocker fieldBlocker(ComboBox1);
        const QSignalBlocker operatorBlocker(ComboBox2);
        ComboBox1->clear();
        ComboBox2->clear();
        // Fields that are not offered are left out, so a position in the box is not a position in
        // FieldsData. That is why the field is later found by its text.
        for (const TFieldsData& field : FieldsData)
            if (FindOffered(field))
                ComboBox1->addItem(FindFieldText(field));
        for (const TFindConnectTypeName& row : ConnectNames)
            ComboBox2->addItem(row.Caption);
        // Undoes the automatic selection of the first item, so that the user or a preset has to
        // choose.
        ComboBox1->setCurrentIndex(-1);
        ComboBox2->setCurrentIndex(-1);
    }
    MonthEdit->clear();
    YearEdit->clear();
    TextEdit->clear();
    DateEdit->clear();
    NeedRefill = false;
}

void TQVFindBaseForm::FormShow() {
    // After PrepareExecute the boxes are already filled and this returns at once, which lets the
    // preset selections survive the show.
    RefillBoxes();
    ComboBox1->setFocus();
}

void TQVFindBaseForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    FormShow();
}

void TQVFindBaseForm::ClearValueTexts() {
    // Only the text goes; the list keeps its items.
    ComboBox3->setEditText(QString());
    YearEdit->clear();
    MonthEdit->clear();
    DateEdit->clear();
    TextEdit->clear();
}

// Starts from a neutral state, then applies the row of the chosen field. The value parameter comes
// back as the column name when the owner has to fill the list box, and empty otherwise.
void TQVFindBaseForm::FieldChange(QString& value) {
    value.clear();
    ClearValueTexts();
    TextEdit->EditType = etString;
    ComboBox2->setEnabled(true);
    DateEdit->SetReadOnly(false);
    setValueColor(TFindValueColor::WindowText);
    // Puts back the 相似 an earlier field removed. The selected operator moves down with its item:
    // 等于 at 0 is selected again at 1, and no selection stays -1.
    if (ComboBox2->count() == 0 || ComboBox2->itemText(0) != LikeCaption) {
        const QSignalBlocker blocker(ComboBox2);
        const int current = ComboBox2->currentIndex();
        ComboBox2->insertItem(0, LikeCaption);
        ComboBox2->setCurrentIndex(current < 0 ? -1 : current + 1);
    }

    const QString text = ComboBox1->currentText();
    // There is no break, so if several descriptions match, the later one overrides what the
    // earlier one set. Without a match the previous editor stays visible.
    for (const TFieldsData& field : FieldsData) {
        if (!FindFieldMatches(field, text, m_window == TFindWindow::Multi))
            continue;
        const TFindEditorRow row = FindEditorRow(field, m_window);
        // Such a row is skipped whole, so the find type and pop-up field also keep their earlier
        // values.
        if (row.Editor == TFindEditor::Unchanged)
            continue;
        showEditor(row.Editor);
        if (row.NumberInput)
            TextEdit->EditType = etFloat;
        switch (row.Operators) {
        case TFindOperators::All:
            break;
        case TFindOperators::NoLike:
            removeLike();
            break;
        case TFindOperators::EqualLocked:
            // Both equal cases select 等于; this one also locks the box, so the user cannot pick
            // another operator.
            fixEqual();
            ComboBox2->setEnabled(false);
            break;
        case TFindOperators::EqualOpen:
            fixEqual();
            break;
        }
        if (row.Editor == TFindEditor::Value) {
            DateEdit->SetReadOnly(row.ValueReadOnly);
            setValueColor(row.ValueColor);
        }
        // An empty type leaves the previous code in place. ValueButtonClick uses this code to
        // decide what to open.
        if (!row.FindType.isEmpty())
            CurrentFindType = row.FindType;
        if (row.TakesFieldName) {
            CurrentFieldName = field.FieldName;
            CurrentFieldCaption = field.Caption;
            // An ID picked for the previous field must not count for this one.
            PopupID.clear();
        }
        // Fixed items are put in here. A list the owner fills is left alone, since FieldChanged
        // empties it and calls SelectSQL with the column name returned below.
        if (row.Editor == TFindEditor::List && !row.FillsList) {
            ComboBox3->clear();
            ComboBox3->addItems(row.ListItems);
            ComboBox3->setEditText(QString());
        }
        if (row.FillsList)
            value = field.FieldName;
    }
}

// Exactly one kind of editor is shown. Unchanged would hide them all, which is why FieldChange
// filters it out first. Label3 serves the three single boxes, while year and month bring their own
// labels.
void TQVFindBaseForm::showEditor(TFindEditor editor) {
    const bool text = editor == TFindEditor::Text;
    const bool yearMonth = editor == TFindEditor::YearMonth;
    const bool value = editor == TFindEditor::Value;
    const bool list = editor == TFindEditor::List;
    TextEdit->setVisible(text);
    YearEdit->setVisible(yearMonth);
    MonthEdit->setVisible(yearMonth);
    Label5->setVisible(yearMonth);
    Label6->setVisible(yearMonth);
    DateEdit->setVisible(value);
    ComboBox3->setVisible(list);
    Label3->setVisible(!yearMonth);
}

void TQVFindBaseForm::removeLike() {
    // Without this test a second call would remove a real operator from the top of the list.
    if (ComboBox2->count() == 0 || ComboBox2->itemText(0) != LikeCaption)
        return;
    const QSignalBlocker blocker(ComboBox2);
    const int current = ComboBox2->currentIndex();
    ComboBox2->removeItem(0);
    // The box showed 相似, which is gone: it shows nothing now.
    ComboBox2->setCurrentIndex(current <= 0 ? -1 : current - 1);
}

void TQVFindBaseForm::fixEqual() {
    // If 等于 is not in the list, findText gives -1 and the box ends up with nothing selected.
    ComboBox2->setCurrentIndex(ComboBox2->findText(EqualCaption));
}

void TQVFindBaseForm::setValueColor(TFindValueColor color) {
    // Read from the application palette, not from the controls, whose own palettes may still hold
    // the red or blue of the previous field.
    QColor text = QApplication::palette().color(QPalette::Text);
    QColor label = QApplication::palette().color(QPalette::WindowText);
    if (color == TFindValueColor::Red)
        text = label = TColorToQColor(0x0000FF);
    else if (color == TFindValueColor::Blue)
        text = label = TColorToQColor(0xFF0000);
    QPalette edit = DateEdit->palette();
    edit.setColor(QPalette::Text, text);
    DateEdit->setPalette(edit);
    QPalette caption = Label3->palette();
    caption.setColor(QPalette::WindowText, label);
    Label3->setPalette(caption);
}

void TQVFindBaseForm::TextEditChange() {
    const QString clean = CleanFindValueText(TextEdit->text(), m_window);
    // setText signals a change and enters this method again; the nested call ends because the text
    // is then equal to its cleaned form. CleanFindValueText must therefore leave its own result
    // unchanged. Skipping equal text also keeps the cursor where the user is typing.
    if (clean != TextEdit->text())
        TextEdit->setText(clean);
}

// ------------------------------------------------------------------------------------------
// The condition

TFindCondition TQVFindBaseForm::BuildCondition() {
    // Every value box is read, visible or not; which value counts is left to BuildFindCondition.
    TFindValues values;
    values.Text = TextEdit->text();
    values.Year = YearEdit->text();
    values.Month = MonthEdit->text();
    values.Value = DateEdit->text();
    values.List = ComboBox3->currentText();
    values.PopupID = PopupID;
    values.PopupValue = PopupValue;
    const TFindCondition condition = BuildFindCondition(
        FieldsData, ComboBox1->currentText(), ComboBox2->currentText(), ConnectNames, values, m_window);
    // On failure the user sees the prompt first and then lands in the control at fault. The
    // operator box is not touched, and the caller must test Ok.
    if (!condition.Ok) {
        ShowPrompt(condition.Prompt);
        if (QWidget* control = controlOf(condition.Focus))
            control->setFocus();
        return condition;
    }
    if (condition.OperatorChange == TFindOperatorChange::FixEqual) {
        ComboBox2->setEnabled(false);
        fixEqual();
    } else if (condition.OperatorChange == TFindOperatorChange::Enable) {
        ComboBox2->setEnabled(true);
    }
    return condition;
}

QWidget* TQVFindBaseForm::controlOf(TFindControl control) const {
    switch (control) {
    case TFindControl::None:
        return nullptr;
    case TFindControl::FieldBox:
        return ComboBox1;
    case TFindControl::OperatorBox:
        return ComboBox2;
    case TFindControl::TextEdit:
        return TextEdit;
    case TFindControl::YearEdit:
        return YearEdit;
    case TFindControl::MonthEdit:
        return MonthEdit;
    case TFindControl::DateEdit:
        return DateEdit;
    case TFindControl::ComboBox3:
        return ComboBox3;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------
// Keys

void TQVFindBaseForm::InstallKeyPreview() {
    // Covers only the widgets that exist at this moment, so it has to be called after all controls
    // are made. Calling it again does no harm, since Qt keeps one entry per filter object.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QWidget* TQVFindBaseForm::ownControl(QObject* watched) const {
    // The inner parts of a control (a combo box's text box, a value box's button) count as
    // the control itself.
    for (QObject* o = watched; o && o != this; o = o->parent()) {
        const QObject* parent = o->parent();
        if (parent == this || parent == Panel1 || parent == Panel2)
            return qobject_cast<QWidget*>(o);
    }
    return nullptr;
}

bool TQVFindBaseForm::eventFilter(QObject* watched, QEvent* event) {
    // FormKeyDown sees a key before the control does, and true keeps it from the control. A key
    // the control ignores travels on to its parents, which are filtered too, so one press can
    // arrive here several times. FormKeyDown must return true once it has acted, and must accept a
    // null control.
    if (event->type() == QEvent::KeyPress)
        if (FormKeyDown(ownControl(watched), static_cast<QKeyEvent*>(event)))
            return true;
    return TQVDialog::eventFilter(watched, event);
}

void TQVFindBaseForm::MoveFocus(bool forward) {
    // Takes the same step as Tab, or as Shift+Tab when forward is false.
    focusNextPrevChild(forward);
}

bool TQVFindBaseForm::DateEditKeyDown(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Tests that the value box is visible, not that it has the focus, so the caller decides
    // whether the key was meant for it. False means the key was not used.
    if (!enter || !DateEdit->isVisible() || !DateEdit->OnButtonClick)
        return false;
    DateEdit->OnButtonClick();
    return true;
}
