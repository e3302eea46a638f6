#include "records/slots/SlotLayoutApplier.h"

#include "framework/QVEditUnit.h"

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
    control->SetDataField(field);
    control->SetDataSource(source);
    return true;
}

void bind(QWidget* widget, TDataSource* source, const QString& field) {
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
    if (auto* control = dynamic_cast<TQVControl*>(widget))
        control->SetTabStop(tabStop);
    else
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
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
        widget->move(original->pos());
        const QString field = boundField(original);
        if (!field.isEmpty())
            bind(widget, source, field);
    }
    for (auto it = layout.Controls.cbegin(); it != layout.Controls.cend(); ++it) {
        if (!it.value().Raised)
            continue;
        if (QWidget* widget = panel->findChild<QWidget*>(it.key()))
            widget->raise();
    }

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
        label->move(label->x(), caption.Top);
        label->setVisible(caption.Visible);
    }
    if (layout.PanelHeight >= 0)
        panel->setFixedHeight(layout.PanelHeight);
}
