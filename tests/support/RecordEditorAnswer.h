#pragma once

#include "framework/QVQueryUnit.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QTest>
#include <functional>

// A member's record editor answered as the user works it (header only; the tests that include
// it link the member's editor).

// The next record editor of type Editor, once shown and active, driven; `shown` (when given) is
// set once it showed. Whatever the driver leaves pending (a failed check returns early) is
// cancelled and the editor closed, so that a failing test ends.
template <typename Editor>
void WhenRecordEditor(const std::function<void(Editor*)>& drive, bool* shown = nullptr) {
    WhenModal<Editor>([drive, shown](Editor* editor) {
        QApplication::setActiveWindow(editor);
        QVERIFY2(QTest::qWaitForWindowActive(editor), "the record editor did not become active");
        if (shown)
            *shown = true;
        drive(editor);
        if (editor->ShowDataSet && editor->ShowDataSet->Editing())
            editor->ShowDataSet->CancelRecord();
        editor->done(0);
    });
}
