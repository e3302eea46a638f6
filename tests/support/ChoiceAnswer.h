#pragma once

#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QPushButton>
#include <functional>

// The option chooser the windows ask "which one" with, answered as the user answers it (header
// only; the tests that include it link the choosers).
namespace ChoiceAnswer {

// The next option chooser answered with option n (1 for the first); `next` readies the answer
// to what the option opens before OK is pressed.
inline void whenChoice(int option, const std::function<void()>& next = {}) {
    WhenModal<TSelectItemQueryForm>([option, next](TSelectItemQueryForm* choice) {
        choice->RadioGroup->SetItemIndex(option - 1);
        if (next)
            next();
        TestInput::click(choice->Button_ok);
    });
}

} // namespace ChoiceAnswer
