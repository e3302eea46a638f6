#pragma once

#include <QDialog>

// The results of a modal window, by the names the windows use.
inline constexpr int mrOk = QDialog::Accepted;
inline constexpr int mrCancel = QDialog::Rejected;
