/*
 * Gives a panel its labels and controls once, then lays catalogue after catalogue out on them. The
 * constructor names each widget it makes and records its geometry; ApplySlotLayout later finds the
 * widgets by those names. Each load runs in a fixed order: return to the recorded state, compute
 * the layout, apply it, then fit the captions. Applying skips whatever a layout leaves unset, so
 * without the reset first, values of the previous layout would show through.
 */
#include "records/slots/SlotLayoutApplier.h"

#include "framework/QVCaptionFit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The data-aware controls that a slot can hold.
template <typename Control> bool bindAs(QWidget* widget, TDataSource* source, const QString& field) {
    auto* control = dynamic_cast<Control*>(widget);
    if (!control)
        return false;
    // The field name goes in before the source, and unbindAs clears them in the opposite order, so
    // a control does not hold a source while its field name is empty.
    control->SetDataField(field);
    control->SetDataSource(source);
    return true;
}

void bind(QWidget* widget, TDataSource* source, const QString& field) {
    // The || stops at the first type that fits. A widget of none of the three types is left as it
    // is, without an error.
    if (bindAs<TQVDBEdit>(widget, source, field) || bindAs<TQVDBComboEdit>(widget, source, field))
        return;
    bindAs<TQVDBComboBox>(widget, source, field);
}

QString boundField(QWidget* widget) {
    if (auto* edit = dynamic_cast<TQVDBEdit*>(widget))
        return edit->DataField();
    if (auto* comboEdit = dynamic_cast<TQVDBComboEdit*>(widget))
        return comboEdit->DataField();
    if (auto* combo = dynamic_cast<TQVDBComboBox*>(widget))
        return combo->DataField();
    return {};
}

void setTabStop(QWidget* widget, bool tabStop) {
    // A plain Qt widget has no tab stop of its own, so the focus policy stands in: ClickFocus lets
    // Tab pass it by while a mouse click still focuses it.
    if (auto* control = dynamic_cast<TQVControl*>(widget))
        control->SetTabStop(tabStop);
    else
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

template <typename Control> bool unbindAs(QWidget* widget) {
    auto* control = dynamic_cast<Control*>(widget);
    if (!control)
        return false;
    control->SetDataSource(nullptr);
    control->SetDataField(QString());
    return true;
}

void unbind(QWidget* widget) {
    if (unbindAs<TQVDBEdit>(widget) || unbindAs<TQVDBComboEdit>(widget))
        return;
    unbindAs<TQVDBComboBox>(widget);
}

// MaxLength and ReadOnly take effect only on the plain edit at the end, because the combo kinds
// return before those lines.
QWidget* createControl(QWidget* panel, const TSlotControlSpec& spec) {
    switch (spec.Kind) {
    case TSlotControlKind::Date:
    case TSlotControlKind::List: {
        auto* comboEdit = new TQVDBComboEdit(panel);
        comboEdit->EditType = spec.Kind == TSlotControlKind::Date ? etDate : etString;
        comboEdit->SetGlyphKind(gkEllipsis);
        return comboEdit;
    }
    case TSlotControlKind::DropDown: {
        auto* dropDown = new TQVDBComboBox(panel);
        dropDown->setEditable(false);
        dropDown->addItems(spec.Items);
        return dropDown;
    }
    case TSlotControlKind::Text:
    case TSlotControlKind::Number:
        break;
    }
    auto* edit = new TQVDBEdit(panel);
    if (spec.Kind == TSlotControlKind::Number)
        edit->EditType = etFloat;
    if (spec.MaxLength > 0)
        edit->SetMaxLength(spec.MaxLength);
    if (spec.ReadOnly)
        edit->Tag = tgReadOnly;
    return edit;
}

} // namespace

void ApplySlotLayout(QWidget* panel, const TSlotLayout& layout, TDataSource* source) {
    std::vector<std::pair<int, QWidget*>> tabChain;
    std::vector<std::pair<QWidget*, QString>> copies;
    for (auto it = layout.Controls.cbegin(); it != layout.Controls.cend(); ++it) {
        QWidget* widget = panel->findChild<QWidget*>(it.key());
        if (!widget)
            continue;
        const TSlotControlState& state = it.value();
        if (state.Bound()) {
            bind(widget, source, state.DataField);
            // A control bound outside every slot stands out of sight: Tab must not reach it.
            setTabStop(widget, state.TabOrder >= 0);
        }
        // Each coordinate counts by itself, and a negative one means unchanged: Left 200 with Top
        // -1 moves a widget at (10, 40) to (200, 40).
        if (state.Left >= 0 || state.Top >= 0)
            widget->move(state.Left >= 0 ? state.Left : widget->x(),
                         state.Top >= 0 ? state.Top : widget->y());
        if (state.Width >= 0)
            widget->resize(state.Width, widget->height());
        if (state.TabOrder >= 0)
            tabChain.emplace_back(state.TabOrder, widget);
        if (!state.CopiesControl.isEmpty())
            copies.emplace_back(widget, state.CopiesControl);
    }

    // The overlay takes what its drop-down has once everything else stands.
    for (const auto& [widget, sourceName] : copies) {
        QWidget* original = panel->findChild<QWidget*>(sourceName);
        if (!original)
            continue;
        // Only the position is taken over; the overlay keeps its own size. Its field is read from
        // the original's current binding, which is why this waits until the first loop has bound
        // everything.
        widget->move(original->pos());
        const QString field = boundField(original);
        if (!field.isEmpty())
            bind(widget, source, field);
    }
    // Raising puts a widget above its siblings, so of several raised ones the last visited ends on
    // top.
    for (auto it = layout.Controls.cbegin(); it != layout.Controls.cend(); ++it) {
        if (!it.value().Raised)
            continue;
        if (QWidget* widget = panel->findChild<QWidget*>(it.key()))
            widget->raise();
    }

    // Equal tab orders keep the sequence in which the controls were visited. Orders 3, 1, 2 become
    // the links 1 to 2 and then 2 to 3; setTabOrder needs the links made in that sequence. With
    // fewer than two controls nothing is linked.
    std::stable_sort(tabChain.begin(), tabChain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1].second, tabChain[i].second);

    for (int slot = 1; slot <= layout.Captions.size(); ++slot) {
        auto* label = panel->findChild<QLabel*>(QStringLiteral("Label%1").arg(slot));
        if (!label)
            continue;
        const TSlotCaptionState& caption = layout.Caption(slot);
        label->setText(caption.Text);
        // Only the top comes from the layout; x stays where the label already stands.
        label->move(label->x(), caption.Top);
        label->setVisible(caption.Visible);
    }
    if (layout.PanelHeight >= 0)
        panel->setFixedHeight(layout.PanelHeight);
}

QList<TSlotCatalogueRow> SlotCatalogueRows(const TDataSet* catalogue) {
    QList<TSlotCatalogueRow> rows;
    if (!catalogue || !catalogue->Active())
        return rows;
    const TField* name = catalogue->FindField(QStringLiteral("FIELD_NAME"));
    const TField* findType = catalogue->FindField(QStringLiteral("FIELD_FIND_TYPE"));
    const TField* caption = catalogue->FindField(QStringLiteral("FIELD_DISPLAY_NAME"));
    const TField* order = catalogue->FindField(QStringLiteral("FIELD_ORDER"));
    // All four columns are required: if one is missing the result is empty, the same as for a
    // closed dataset.
    if (!name || !findType || !caption || !order)
        return rows;
    for (int row = 0; row < catalogue->RecordCount(); ++row) {
        rows.append({.FieldName = catalogue->RowText(row, name),
                     .FindType = catalogue->RowText(row, findType),
                     .Caption = catalogue->RowText(row, caption),
                     .Slot = MoneyStrToFloat(catalogue->RowText(row, order))});
    }
    return rows;
}

TSlotPanel::TSlotPanel(QWidget* panel, const TSlotProfile& profile)
    : m_panel(panel)
    , m_model(profile) {
    // Slots count from 1 and the note slot is included, so slot n sits at index n - 1 in both
    // caption lists.
    for (int slot = 1; slot <= profile.NoteSlot; ++slot) {
        auto* label = new QLabel(m_model.StartingCaption(slot), panel);
        label->setObjectName(QStringLiteral("Label%1").arg(slot));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int column = slot == profile.NoteSlot ? 0 : m_model.Column(slot);
        // The label ends one pixel short of its control: with a control at 100 and a caption width
        // of 60, it starts at 39 and covers 39 to 98.
        label->setGeometry(profile.ControlLefts[column] - 1 - profile.CaptionWidth,
                           m_model.FormCaptionTop(slot), profile.CaptionWidth, profile.CaptionHeight);
        m_captions.append(label);
        m_captionPlaces.append(label->geometry());
    }

    int parked = 0;
    for (const TSlotControlSpec& spec : profile.Controls) {
        QWidget* control = createControl(panel, spec);
        control->setObjectName(spec.Name);
        // Both coordinates must be given; otherwise the control is parked. The counter advances
        // only for parked ones, so with a park top of 500 and a step of 30 the third stands at
        // 560.
        if (spec.Left >= 0 && spec.Top >= 0)
            control->setGeometry(spec.Left, spec.Top, spec.Width, profile.ControlHeight);
        else
            control->setGeometry(profile.ControlLefts[0],
                                 profile.FormParkTop + profile.FormParkStep * parked++, spec.Width,
                                 profile.ControlHeight);
        setTabStop(control, false);
        m_controls.insert(spec.Name, control);
    }
    // Also the controls the window made itself, if the layouts name any.
    for (const QString& name : m_model.SlotControls()) {
        // A control made above keeps its entry; only names still unknown are looked up on the
        // panel.
        if (!m_controls.contains(name)) {
            if (QWidget* control = panel->findChild<QWidget*>(name))
                m_controls.insert(name, control);
        }
    }
    // Taken after both loops, so that the window's own controls are put back by resetToForm too.
    for (QWidget* control : std::as_const(m_controls))
        m_formPlaces.append({control, control->geometry()});
}

void TSlotPanel::resetToForm() {
    for (const auto& [control, place] : std::as_const(m_formPlaces)) {
        unbind(control);
        setTabStop(control, false);
        control->setGeometry(place);
    }
    for (int slot = 1; slot <= m_captions.size(); ++slot) {
        QLabel* label = m_captions.at(slot - 1);
        label->setText(m_model.StartingCaption(slot));
        // The whole rectangle is restored because fitCaptions works out the right edge from the
        // label's x, which must be the form's again before the next fit.
        label->setGeometry(m_captionPlaces.at(slot - 1));
        label->setVisible(true);
    }
}

const TSlotLayout& TSlotPanel::LoadFieldSlots(const QList<TSlotCatalogueRow>& catalogue,
                                              TDataSource* source) {
    resetToForm();
    m_catalogue = catalogue;
    // The returned reference is to this member, so the next load changes what an earlier caller
    // still holds.
    m_layout = m_model.LoadFieldSlots(catalogue);
    ApplySlotLayout(m_panel, m_layout, source);
    // Fitting comes last because it measures the boxes and captions where the layout has put them.
    fitCaptions();
    return m_layout;
}

void TSlotPanel::fitCaptions() {
    const TSlotProfile& profile = m_model.Profile();
    QList<QRect> boxes;
    for (QWidget* widget : m_panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden reports only an explicit hide, so boxes still count while the window itself has
        // not been shown. Direct children share the labels' coordinates.
        if (!qobject_cast<QLabel*>(widget) && !widget->isHidden())
            boxes.append(widget->geometry());
    }
    for (QLabel* label : std::as_const(m_captions)) {
        if (label->isHidden())
            continue;
        // The caption's row is that of the box it names; its room runs from the box before it on
        // that row (or the panel's edge) to its own box.
        const int right = label->x() + profile.CaptionWidth - 1;
        const int middle = label->y() + profile.CaptionHeight / 2;
        int left = 0;
        for (const QRect& box : std::as_const(boxes)) {
            // A box limits the caption if it crosses the caption's middle line and ends before its
            // right edge, which rules out the caption's own box. One ending at 20 gives left 22,
            // keeping pixel 21 free; with right at 98 the room is 77 wide.
            if (box.top() <= middle && box.bottom() >= middle && box.right() < right)
                left = std::max(left, box.right() + 2);
        }
        FitCaption(*label, QRect(left, middle - profile.RowHeight / 2, right - left + 1, profile.RowHeight));
    }
}

QString TSlotPanel::FieldCaption(const QString& field) const {
    for (const TSlotCatalogueRow& row : m_catalogue) {
        if (row.FieldName == field)
            return row.Caption;
    }
    return {};
}

QWidget* TSlotPanel::TextSlotControl(int slot) const {
    // A slot number without an entry yields an empty name, and so null, just like a slot with no
    // text control.
    const QString name = m_layout.TextSlotControls.value(slot - 1);
    return name.isEmpty() ? nullptr : Control(name);
}
