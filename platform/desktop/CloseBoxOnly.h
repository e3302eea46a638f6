#pragma once

class QWidget;

// Takes the minimise and the maximise box off a dialog's title bar, from its next showing on, under
// openbox too, which draws them whatever the dialog's window flags ask; the flags still decide the
// rest of the title bar elsewhere. A resizable dialog's edges still resize it.
void CloseBoxOnly(QWidget& dialog);

// The same, and for every dialog it opens over itself from then on: Qt's own dialogs ask with
// message boxes of their own making ("文件未找到。"), which the program never gets to prepare.
void CloseBoxOnlyWithOwnBoxes(QWidget& dialog);
