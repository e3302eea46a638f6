#pragma once

#include "framework/QVDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;

// The diagonals of the selected cells: three from the top left, three from the top right.
class TDiagonalForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TDiagonalForm(QWidget* owner = nullptr);

    // "左斜线1" .. "左斜线3", then "右斜线1" .. "右斜线3".
    std::array<QCheckBox*, 6> Boxes{};
    // Left diagonals give the bits 1, 2, 4, right ones 256, 512, 1024.
    std::int32_t Mask() const;
};
