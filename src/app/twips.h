#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "data/placement.h"

namespace pottiva {

// Places and sizes are given in twips; the screen works in pixels (96 dpi).
inline int Px(int twips)
{
    return twips / kTwipsPerPixel;
}
inline int Tw(int pixels)
{
    return pixels * kTwipsPerPixel;
}
inline QRect PxRect(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}
inline QPoint PxPoint(int left, int top)
{
    return {Px(left), Px(top)};
}

}  // namespace pottiva
