#pragma once

#include "framework/QVEditUnit.h"

#include <QFont>

class QLabel;

// The lighter combo edits: the box at the right edge shows a caption in its own font and
// colour instead of a button, and the input method is left alone. No window places one, but
// the data source, the editing dataset and the child component know them by class.
class TQVLCustomComboEdit : public TQVCustomEdit {
    Q_OBJECT

public:
    // Stored for the forms' sake; it does nothing in these controls.
    QKeyCombination ClickKey{Qt::AltModifier, Qt::Key_Down};

    QString ButtonCaption() const;
    void SetButtonCaption(const QString& caption);
    TColor ButtonColor() const { return m_buttonColor; }
    void SetButtonColor(TColor color);
    QFont ButtonFont() const;
    void SetButtonFont(const QFont& font);
    QString ButtonHint() const;
    void SetButtonHint(const QString& hint);
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int width);

    using TQVCustomEdit::DirectInput;
    using TQVCustomEdit::SetDirectInput;

protected:
    TQVLCustomComboEdit(QWidget* parent, TQVControlKind kind);

    // The time kind of this family takes digits and ":" only.
    int FilterKey(int ch) override;
    bool ReportExitFailure() const override { return false; }

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeBox();

    QWidget* m_holder;
    QLabel* m_label;
    int m_buttonWidth = 21;
    TColor m_buttonColor;
};

class TQVLComboEdit : public TQVLCustomComboEdit {
    Q_OBJECT

public:
    explicit TQVLComboEdit(QWidget* parent = nullptr);
};

class TQVLDBComboEdit : public TQVBoundEdit<TQVLCustomComboEdit> {
    Q_OBJECT

public:
    explicit TQVLDBComboEdit(QWidget* parent = nullptr);
};
