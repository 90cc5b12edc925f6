#pragma once

namespace pottiva {

// Sizes and places in twips (1440 to the inch).
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

struct TwipPoint {
    int left = 0;
    int top = 0;
    bool operator==(const TwipPoint&) const = default;
};

inline constexpr int kTwipsPerPixel = 15;
constexpr int PixelsFromTwips(int twips)
{
    return twips / kTwipsPerPixel;
}
constexpr int TwipsFromPixels(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A window in the middle of the screen horizontally, 400 twips above the
// middle vertically, by its outer size.
constexpr TwipPoint CenterForm(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2 - 400};
}

// A control in the middle of a window's outer size.
constexpr TwipPoint CenterInParent(int windowWidth, int windowHeight, int controlWidth, int controlHeight)
{
    return {(windowWidth - controlWidth) / 2, (windowHeight - controlHeight) / 2};
}

}  // namespace pottiva
