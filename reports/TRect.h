#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

// A rectangle as the template model and its stream hold it: left, top, right, bottom, where
// right and bottom are the edges (a cell from 10 of width 20 has right 30).
struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    // The same area as Qt counts it (right and bottom inside).
    QRect ToQRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    bool operator==(const TRect& other) const = default;
};
