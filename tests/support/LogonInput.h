#pragma once

#include "app/LogonFormUnit.h"
#include "tests/support/TestInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The user at the logon window, for the tests of the shell that link it: the number or name
// typed as an input method commits it, the password key by key.
namespace LogonInput {

inline void typeUser(TLogonForm* form, const QString& user) {
    form->UserIDBox->lineEdit()->clear();
    TestInput::typeText(form->UserIDBox->lineEdit(), user);
}

inline void typePassword(TLogonForm* form, const QString& password) {
    form->PasswordEdit->clear();
    form->PasswordEdit->setFocus();
    QTest::keyClicks(form->PasswordEdit, password);
}

// Both, then OK.
inline void logOn(TLogonForm* form, const QString& user, const QString& password) {
    typeUser(form, user);
    typePassword(form, password);
    form->ButtonOK->click();
}

} // namespace LogonInput
