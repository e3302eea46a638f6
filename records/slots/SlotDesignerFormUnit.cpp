/*
 * Builds the designer window from its profile, fills it from the catalogue the first time it is
 * shown, and opens a definition dialog for the slot clicked. The layout model decides where a
 * field's preview belongs; this code finds the control by its object name and moves, raises and
 * binds it. Loading and editing share that placing step, and both rebuild the tab chain
 * afterwards. The creator must set the catalogue and the school year before showing the window,
 * and the profile must outlive it.
 */
#include "records/slots/SlotDesignerFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/gui/Colors.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "records/slots/SlotLayoutApplier.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

QFrame* panel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Binds either of the two preview classes to a column; a control of another class is left alone.
void setDataField(QWidget* widget, const QString& field) {
    if (auto* edit = qobject_cast<TQVDBEdit*>(widget))
        edit->SetDataField(field);
    else if (auto* comboEdit = qobject_cast<TQVDBComboEdit*>(widget))
        comboEdit->SetDataField(field);
}

} // namespace

// The profile's Layout is dereferenced here and its Dialog when a slot is opened, so neither may
// be null by then.
TSlotDesignerForm::TSlotDesignerForm(const TSlotDesignerProfile& profile, QWidget* parent)
    : TQVDialog(parent)
    , m_profile(profile)
    , m_model(*profile.Layout) {
    setObjectName(profile.FormName);
    setWindowTitle(profile.Caption);
    setFixedSize(profile.ClientWidth, profile.ClientHeight);

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    Panel2 = panel(this, "Panel2");
    whole->addWidget(Panel2);
    auto* inner = new QVBoxLayout(Panel2);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    Panel3 = panel(Panel2, "Panel3");
    inner->addWidget(Panel3, 1);
    Panel1 = panel(Panel2, "Panel1");
    Panel1->setFixedHeight(70);
    inner->addWidget(Panel1);

    Button_Close = new QPushButton(QStringLiteral("关闭"), Panel1);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(367, 22, 75, 25);
    Button_Close->setAutoDefault(false);
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Buttons are appended in slot order from 1, which is what lets SpeedButton(n) read index n -
    // 1. The note slot must therefore have the highest number: with NoteSlot 37 there are 37
    // buttons, and a disabled slot outside 1..37 would index past the list.
    for (int slot = 1; slot <= profile.NoteSlot; ++slot) {
        auto* button = new TSlotCaptionButton(Panel3);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(slot));
        button->setText(FreeSlotCaption());
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        button->setGeometry(profile.Button(slot));
        // The slot number is captured by value, as the loop variable is gone when the click comes.
        connect(button, &QToolButton::clicked, this, [this, slot] { EditSlot(slot); });
        SpeedButtons.append(button);
    }
    for (int slot : profile.DisabledSlots)
        SpeedButton(slot)->setEnabled(false);
    Label10 = new QLabel(profile.Hint, Panel3);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(profile.HintGeometry);
    if (profile.HintColor >= 0) {
        QPalette palette = Label10->palette();
        palette.setColor(QPalette::WindowText, TColorToQColor(TColor(profile.HintColor)));
        Label10->setPalette(palette);
    }

    for (const TSlotPreview& preview : profile.Previews)
        createPreview(preview);
}

// Makes one preview control at its starting place. Its object name is the key by which loading and
// placing find it again, so it must equal the name the layout profile uses.
void TSlotDesignerForm::createPreview(const TSlotPreview& preview) {
    QWidget* control = nullptr;
    if (preview.Kind == TSlotControlKind::Date || preview.Kind == TSlotControlKind::List ||
        preview.Kind == TSlotControlKind::DropDown) {
        auto* comboEdit = new TQVDBComboEdit(Panel3);
        comboEdit->EditType = preview.Kind == TSlotControlKind::Date ? etDate : etString;
        comboEdit->SetButtonEnabled(false);
        comboEdit->SetReadOnly(true);
        comboEdit->setEnabled(false);
        control = comboEdit;
    } else {
        auto* edit = new TQVDBEdit(Panel3);
        if (preview.Kind == TSlotControlKind::Number) {
            edit->EditType = etFloat;
            edit->SetMaxLength(12);
        }
        edit->SetReadOnly(true);
        edit->setEnabled(preview.Enabled);
        control = edit;
    }
    control->setObjectName(preview.Name);
    control->setGeometry(preview.Geometry);
    // Registered even with order -1, since a later placing can only update a control that is
    // already in this list.
    m_tabOrders.append({control, preview.TabOrder});
}

void TSlotDesignerForm::recordTabOrder(QWidget* preview, int tabOrder) {
    for (auto& [control, order] : m_tabOrders) {
        if (control == preview)
            order = tabOrder;
    }
}

// Rebuilds the whole chain from the recorded orders. Controls with a negative order are left out
// and keep whatever place Qt gave them.
void TSlotDesignerForm::applyTabOrder() {
    std::vector<std::pair<int, QWidget*>> chain;
    for (const auto& [control, order] : std::as_const(m_tabOrders)) {
        if (order >= 0)
            chain.emplace_back(order, control);
    }
    // A stable sort keeps previews of equal order in the sequence they were created.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each call links one neighbour to the next, so they must run from front to back: orders 3, 1,
    // 2 give the links 1 to 2, then 2 to 3.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
}

void TSlotDesignerForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    // Loads once only: a window hidden and shown again keeps the captions and places that edits
    // have given it since, instead of going back to the creator's data set.
    if (!m_loaded) {
        m_loaded = true;
        LoadFieldSlots();
    }
}

void TSlotDesignerForm::LoadFieldSlots() {
    const QList<TSlotCatalogueRow> rows = SlotCatalogueRows(FieldDataSet);
    // With an empty catalogue EditSlot asks the database for nothing and starts from the fixed
    // slot's defaults.
    HasCatalogue = !rows.isEmpty();
    // The slots' starting captions, the fixed slots' captions (or their fallbacks on an empty
    // catalogue) and every slot a row lays out.
    const TSlotLayout layout = m_model.LoadFieldSlots(rows);
    // Captions are set for all slots first; placing the rows below may then write over those of
    // the slots it lays out.
    for (int slot = 1; slot <= m_profile.NoteSlot; ++slot)
        SpeedButton(slot)->setText(layout.Caption(slot).Text);
    // A fixed field's preview goes where the layout puts it (the class-teacher note onto the
    // note row); its width, tab order and stacking stay the form's.
    for (const TSlotFixedField& fixed : m_profile.Layout->FixedFields) {
        QWidget* control = fixed.Control.isEmpty() ? nullptr : Panel3->findChild<QWidget*>(fixed.Control);
        if (!control || !layout.Controls.contains(fixed.Control))
            continue;
        // A negative coordinate means the layout leaves it open, so the control keeps its own.
        const TSlotControlState& state = layout.Controls.value(fixed.Control);
        setDataField(control, state.DataField);
        control->move(state.Left >= 0 ? state.Left : control->x(), state.Top >= 0 ? state.Top : control->y());
    }
    // The previews in catalogue order, so that a slot shows its last field in front.
    for (const TSlotCatalogueRow& row : rows)
        PlaceField(row.FieldName, row.FindType, row.Caption, row.Slot);
    applyTabOrder();
}

// Shows a field in its slot, for a catalogue row as well as for a field just defined. Returns null
// when the model takes no control for it or the window has none of that name. A control can be
// taken without being laid out: it is then bound to its column, but neither it nor a button
// caption changes place or text.
QWidget* TSlotDesignerForm::PlaceField(const QString& fieldName, const QString& findType,
                                       const QString& caption, double slot) {
    const TSlotPlacement placement = m_model.PlaceField({fieldName, findType, caption, slot});
    if (!placement.Taken())
        return nullptr;
    QWidget* control = Panel3->findChild<QWidget*>(placement.Control);
    if (!control)
        return nullptr;
    setDataField(control, placement.DataField);
    // The twin keeps its left edge and goes to the parking row, so that it does not stand where
    // the chosen control is shown.
    if (!placement.Twin.isEmpty()) {
        if (QWidget* twin = Panel3->findChild<QWidget*>(placement.Twin))
            twin->move(twin->x(), m_profile.Layout->ParkTop);
    }
    if (placement.LaidOut()) {
        // A negative width keeps the control's own; the height is its own in either case.
        control->setGeometry(placement.Left, placement.Top,
                             placement.Width >= 0 ? placement.Width : control->width(), control->height());
        if (placement.Raised)
            control->raise();
        recordTabOrder(control, placement.TabOrder);
        SpeedButton(placement.Slot)->setText(caption);
    }
    return control;
}

std::unique_ptr<TSlotDialogForm> TSlotDesignerForm::CreateSlotDialog() {
    return std::make_unique<TSlotDialogForm>(*m_profile.Dialog, this);
}

// Runs the dialog for one slot: reads the slot's row or its defaults into the dialog, then, if it
// was confirmed, shows the result on the button and preview. The dialog has written the catalogue
// itself by then.
void TSlotDesignerForm::EditSlot(int slot) {
    const std::unique_ptr<TSlotDialogForm> created = CreateSlotDialog();
    TSlotDialogForm& dialog = *created;
    dialog.YearClassId = YearClassId;
    const TSlotDesignerFixed* fixed = m_profile.FixedSlot(slot);

    bool found = false;
    if (HasCatalogue) {
        const TSlotDialogProfile& catalogue = *m_profile.Dialog;
        QString sql = QStringLiteral("SELECT * FROM ") + catalogue.Table + QStringLiteral(" WHERE ");
        QVariantList values;
        if (!catalogue.YearColumn.isEmpty()) {
            // The year's placeholder stands first in the text, so its value must be first in the
            // list.
            sql += catalogue.YearColumn + QStringLiteral(" = ? AND ");
            values << YearClassId;
        }
        // A fixed slot is found by its field, whatever order its row carries; any other slot is
        // found by the order alone.
        if (fixed) {
            sql += QStringLiteral("FIELD_NAME = ?");
            values << fixed->Field;
        } else {
            sql += QStringLiteral("FIELD_ORDER = ?");
            values << slot;
        }
        QSqlQuery query = TDatabase::byName(TSession::MainDatabaseName).exec(sql, values);
        if (query.next()) {
            found = true;
            auto value = [&query](const char* name) { return query.value(QLatin1String(name)).toString(); };
            dialog.FieldName = value("FIELD_NAME");
            dialog.DisplayName = value("FIELD_DISPLAY_NAME");
            dialog.FieldType = value("FIELD_TYPE");
            dialog.FindType = value("FIELD_FIND_TYPE");
            dialog.FieldWidth = value("FIELD_WIDTH");
            dialog.DisplayWidth = value("FIELD_DISPLAY_WIDTH");
            dialog.CheckBox1->setChecked(value("FIELD_ORDER_TYPE") == QStringLiteral("是"));
        }
    }
    // A free slot without a row leaves the dialog's fields as they were created.
    if (!found && fixed) {
        dialog.FieldName = fixed->Field;
        dialog.DisplayName = fixed->Caption;
        dialog.FieldType = fixed->FieldType;
        dialog.FindType = fixed->FindType;
        dialog.FieldWidth = fixed->Width;
        dialog.DisplayWidth = fixed->DisplayWidth;
    }
    // The order is the number of the slot clicked, not the one stored in the row; the dialog uses
    // it to tell whether a field already sits elsewhere.
    dialog.FieldOrder = QString::number(slot);
    ForceForegroundFocus(&dialog);
    if (dialog.exec() != mrOk)
        return;
    SpeedButton(slot)->setText(dialog.DisplayName);
    // A fixed slot keeps its field, so only its caption can have changed and its preview stays
    // where it is.
    if (!fixed) {
        PlaceField(dialog.FieldName, dialog.FindType, dialog.DisplayName, slot);
        applyTabOrder();
    }
    // Only a dialog that wrote the catalogue makes the creator reload: "关闭" keeps the users'
    // stored column layouts.
    Changed = true;
}
