#pragma once

#include "platform/desktop/CloseBoxOnly.h"

// Qt's standard dialogs (file, colour, font, page set-up) are Qt's own on every desktop, so that
// they speak the program's language (a desktop's own dialog speaks the session's), with the title
// bar of the program's other dialogs, and so are the message boxes they ask with. The page set-up
// dialog offers no other kind than Qt's own here, and so has nothing to be told.
template <class Dialog> void PrepareQtDialog(Dialog& dialog) {
    if constexpr (requires { Dialog::DontUseNativeDialog; })
        dialog.setOption(Dialog::DontUseNativeDialog);
    CloseBoxOnlyWithOwnBoxes(dialog);
}
