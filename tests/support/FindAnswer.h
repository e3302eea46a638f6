#pragma once

#include "framework/QVEditUnit.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/find/QVFindFormUnit.h"

#include <QPushButton>
#include <QString>
#include <QTest>
#include <functional>

// The find window of a list answered as the user answers it (header only; the tests that
// include it link the find windows).
namespace FindAnswer {

// One condition: the field chosen, its value given by `enter`, the condition added and the find
// confirmed.
inline void findOne(TQVFindForm* form, const QString& field, const std::function<void()>& enter) {
    TestInput::choose(form->ComboBox1, field);
    enter();
    QTest::mouseClick(form->DownButton, Qt::LeftButton);
    QTest::mouseClick(form->SureButton, Qt::LeftButton);
}

// The next find window answered with the field compared by the operator (its caption, "等于")
// with the value typed.
inline void whenFound(const QString& field, const QString& comparison, const QString& value) {
    WhenModal<TQVFindForm>([field, comparison, value](TQVFindForm* form) {
        findOne(form, field, [form, comparison, value] {
            TestInput::choose(form->ComboBox2, comparison);
            // Typed into the value box the field shows: the text box, or the box with a button.
            QWidget* box =
                form->TextEdit->isVisible() ? static_cast<QWidget*>(form->TextEdit) : form->DateEdit;
            TestInput::typeText(box, value);
        });
    });
}

// The next find window answered with the field equal to the value typed.
inline void whenFoundEqual(const QString& field, const QString& value) {
    whenFound(field, QStringLiteral("等于"), value);
}

} // namespace FindAnswer
