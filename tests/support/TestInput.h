#pragma once

#include <QString>

class QWidget;

namespace TestInput {

// Types text into the widget as an input method commits it: QTest::keyClicks cannot type
// Chinese characters, an input method is how a person enters them.
void typeText(QWidget* widget, const QString& text);

} // namespace TestInput
