/*
 * Keeps its radio buttons both in a list and in an exclusive button group, where a button's
 * position in the list is also its id in the group. The checked id can therefore serve directly as
 * the item index. Adding an item or resizing the frame lays the buttons out again from the current
 * height.
 */
#include "windowkit/forms/QVRadioGroup.h"

#include "framework/QVFun.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>

namespace {

// What the frame takes beside the title line's text.
constexpr int TitleAndFrame = 5;

} // namespace

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this)) {}

void TRadioGroup::AddItem(const QString& caption) {
    auto* button = new QRadioButton(caption, this);
    // The list's size before the append is the new button's index, so the id must be given first.
    m_group->addButton(button, int(m_buttons.size()));
    m_buttons.append(button);
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    arrange();
}

void TRadioGroup::Clear() {
    for (QRadioButton* button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    // The pointers are dangling by now; emptying the list also makes the next item's id 0 again.
    m_buttons.clear();
}

int TRadioGroup::ItemIndex() const {
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // An index out of range, -1 included, leaves the present choice standing instead of clearing
    // it.
    if (index >= 0 && index < Count())
        m_buttons.at(index)->setChecked(true);
}

void TRadioGroup::TakeFocus() {
    if (m_buttons.isEmpty())
        return;
    const int index = ItemIndex();
    m_buttons.at(index >= 0 ? index : 0)->setFocus();
}

void TRadioGroup::PrepareChoice() {
    switch (Count()) {
    case 2:
        resize(width(), 89);
        break;
    case 3:
        resize(width(), 113);
        break;
    case 4:
        resize(width(), 129);
        break;
    default:
        break;
    }
    if (Count() > 0 && ItemIndex() < 0)
        SetItemIndex(0);
    TakeFocus();
}

int TRadioGroup::TakeChoice() const {
    if (ItemIndex() < 0) {
        ShowPrompt(QStringLiteral("必须选择一个选项"));
        return 0;
    }
    return ItemIndex() + 1;
}

int TRadioGroup::FittingHeight() const {
    int itemHeight = 0;
    for (const QRadioButton* button : m_buttons)
        itemHeight = qMax(itemHeight, button->sizeHint().height());
    // The inverse of the sum in arrange: a 16-pixel title line and three 20-pixel buttons give 16
    // + 5 + 60 = 81, which arrange divides back into 20 for each.
    return fontMetrics().height() + TitleAndFrame + int(m_buttons.size()) * itemHeight;
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrange();
}

void TRadioGroup::arrange() {
    if (m_buttons.isEmpty())
        return;
    // The items share the height under the title line; what does not divide evenly is split
    // above and below them.
    const int count = int(m_buttons.size());
    const int textHeight = fontMetrics().height();
    const int room = height() - textHeight - TitleAndFrame;
    const int itemHeight = room / count;
    // With height 113, a 16-pixel title line and three items, room is 92, itemHeight 30 and the
    // remainder 2, so top is 16 + 1 + 1 = 18.
    const int top = textHeight + 1 + (room % count) / 2;
    for (int i = 0; i < count; ++i)
        m_buttons.at(i)->setGeometry(8, top + i * itemHeight, width() - 14, itemHeight);
}
