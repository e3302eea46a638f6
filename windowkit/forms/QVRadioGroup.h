#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons, one per item, that shares the frame's height evenly among
// its items below the title, as the choice windows lay them out.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void AddItem(const QString& caption);
    // Removes every item.
    void Clear();
    int Count() const { return int(m_buttons.size()); }
    QRadioButton* Button(int index) const { return m_buttons.at(index); }
    // -1 when no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Gives the focus to the chosen item, or to the first.
    void TakeFocus();

    // What a choice window does with its group when shown: 89, 113 or 129 pixels high for two,
    // three or four items (other counts keep the height), the first item chosen when none is,
    // and the focus on the group.
    void PrepareChoice();
    // The chosen item counted from 1; 0 after the prompt "必须选择一个选项" when none is chosen.
    int TakeChoice() const;
    // The height at which every item has the room its button asks for.
    int FittingHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};
