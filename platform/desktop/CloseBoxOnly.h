#pragma once

class QWidget;

// Keeps a dialog's title bar to its caption and its close box on every desktop, from its next
// showing on: no minimise and no maximise box, a resizable dialog's edges still resizing it.
void CloseBoxOnly(QWidget& dialog);
