#pragma once

class QWidget;

// Takes the minimise and the maximise box off a dialog's title bar, from its next showing on, under
// openbox too, which draws them whatever the dialog's window flags ask; the flags still decide the
// rest of the title bar elsewhere. A resizable dialog's edges still resize it.
void CloseBoxOnly(QWidget& dialog);
