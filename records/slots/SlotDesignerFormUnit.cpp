#include "records/slots/SlotDesignerFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "records/slots/SlotDialogFormUnit.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* panel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

void setDataField(QWidget* widget, const QString& field) {
    if (auto* edit = qobject_cast<TQVDBEdit*>(widget))
        edit->SetDataField(field);
    else if (auto* comboEdit = qobject_cast<TQVDBComboEdit*>(widget))
        comboEdit->SetDataField(field);
}

} // namespace

TSlotDesignerForm::TSlotDesignerForm(const TSlotDesignerProfile& profile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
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

    for (int slot = 1; slot <= profile.NoteSlot; ++slot) {
        auto* button = new QToolButton(Panel3);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(slot));
        button->setText(FreeSlotCaption());
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        button->setGeometry(profile.Button(slot));
        connect(button, &QToolButton::clicked, this, [this, slot] { EditSlot(slot); });
        SpeedButtons.append(button);
    }
    Label10 = new QLabel(profile.Hint, Panel3);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(profile.HintGeometry);

    for (const TSlotPreview& preview : profile.Previews)
        createPreview(preview);
}

void TSlotDesignerForm::createPreview(const TSlotPreview& preview) {
    QWidget* control = nullptr;
    if (preview.Kind == TSlotPreviewKind::Date || preview.Kind == TSlotPreviewKind::List) {
        auto* comboEdit = new TQVDBComboEdit(Panel3);
        comboEdit->EditType = preview.Kind == TSlotPreviewKind::Date ? etDate : etString;
        comboEdit->SetButtonEnabled(false);
        comboEdit->SetReadOnly(true);
        comboEdit->setEnabled(false);
        control = comboEdit;
    } else {
        auto* edit = new TQVDBEdit(Panel3);
        if (preview.Kind == TSlotPreviewKind::Number) {
            edit->EditType = etFloat;
            edit->SetMaxLength(12);
        }
        edit->SetReadOnly(true);
        control = edit;
    }
    control->setObjectName(preview.Name);
    control->setGeometry(preview.Geometry);
}

void TSlotDesignerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        LoadFieldSlots();
    }
}

void TSlotDesignerForm::LoadFieldSlots() {
    QList<TSlotCatalogueRow> rows;
    if (FieldDataSet) {
        auto text = [this](int row, const char* name) {
            const TField* field = FieldDataSet->FindField(QLatin1String(name));
            return field ? FieldDataSet->RowText(row, field) : QString();
        };
        for (int row = 0; row < FieldDataSet->RecordCount(); ++row) {
            rows.append({.FieldName = text(row, "FIELD_NAME"),
                         .FindType = text(row, "FIELD_FIND_TYPE"),
                         .Caption = text(row, "FIELD_DISPLAY_NAME"),
                         .Slot = MoneyStrToFloat(text(row, "FIELD_ORDER"))});
        }
    }
    HasCatalogue = !rows.isEmpty();
    // The fixed slots' captions (or their fallbacks on an empty catalogue) and every slot a
    // row lays out.
    const TSlotLayout layout = m_model.LoadFieldSlots(rows);
    for (int slot = 1; slot <= m_profile.NoteSlot; ++slot)
        SpeedButton(slot)->setText(layout.Caption(slot).Text);
    // The previews in catalogue order, so that a slot shows its last field in front.
    for (const TSlotCatalogueRow& row : rows)
        PlaceField(row.FieldName, row.FindType, row.Caption, row.Slot);
}

QWidget* TSlotDesignerForm::PlaceField(const QString& fieldName, const QString& findType,
                                       const QString& caption, double slot) {
    const TSlotPlacement placement = m_model.PlaceField({fieldName, findType, caption, slot});
    if (!placement.Taken())
        return nullptr;
    QWidget* control = Panel3->findChild<QWidget*>(placement.Control);
    if (!control)
        return nullptr;
    setDataField(control, placement.DataField);
    if (!placement.Twin.isEmpty()) {
        if (QWidget* twin = Panel3->findChild<QWidget*>(placement.Twin))
            twin->move(twin->x(), m_profile.Layout->ParkTop);
    }
    if (placement.LaidOut()) {
        control->setGeometry(placement.Left, placement.Top,
                             placement.Width >= 0 ? placement.Width : control->width(), control->height());
        if (placement.Raised)
            control->raise();
        SpeedButton(placement.Slot)->setText(caption);
    }
    return control;
}

std::unique_ptr<TSlotDialogForm> TSlotDesignerForm::CreateSlotDialog() {
    return std::make_unique<TSlotDialogForm>(*m_profile.Dialog, this);
}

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
            sql += catalogue.YearColumn + QStringLiteral(" = ? AND ");
            values << YearClassId;
        }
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
    if (!found && fixed) {
        dialog.FieldName = fixed->Field;
        dialog.DisplayName = fixed->Caption;
        dialog.FieldType = fixed->FieldType;
        dialog.FindType = fixed->FindType;
        dialog.FieldWidth = fixed->Width;
        dialog.DisplayWidth = fixed->DisplayWidth;
    }
    dialog.FieldOrder = QString::number(slot);
    ForceForegroundFocus(&dialog);
    if (dialog.exec() != mrOk)
        return;
    SpeedButton(slot)->setText(dialog.DisplayName);
    if (!fixed)
        PlaceField(dialog.FieldName, dialog.FindType, dialog.DisplayName, slot);
    // Only a dialog that wrote the catalogue makes the creator reload: "关闭" keeps the users'
    // stored column layouts.
    Changed = true;
}
