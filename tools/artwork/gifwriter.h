#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace art {

struct GifOptions {
    // Pixels less than half covered become the GIF's transparent colour.
    bool transparent = false;
    // Colour that partly covered edge pixels are blended onto; pick the colour
    // the picture will mostly be shown on so that its edges do not halo.
    QColor matte = QColor(0xef, 0xef, 0xef);
};

// A picture reduced to at most 256 colours, ready for the GIF encoder.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    int transparentIndex = -1;
    std::vector<std::uint8_t> pixels;  // row by row, one palette index each
};

// Deterministic: the same picture always gives the same palette and indices.
IndexedImage quantise(const QImage& image, const GifOptions& options);

// Writes a single-frame GIF89a. Returns an empty string on success, else why it failed.
QString writeGif(const QString& path, const IndexedImage& image);

}  // namespace art
