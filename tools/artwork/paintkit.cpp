/*
 * Implements the shared drawing helpers: images at a fixed resolution, colour arithmetic, a
 * three-pass box blur with the soft shadows built on it, fonts that shrink to fit, and hashed
 * noise for textures. Noise comes from integer hashing of coordinates and a seed, with no random
 * source, so a given seed always yields the same pattern. blur and texture work directly on
 * premultiplied ARGB32 pixels, the format that canvas creates.
 */
#include "paintkit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

QImage canvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    // Fixed resolution (96 dpi) so that the written files never depend on the screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Plain linear interpolation of all four channels, with t clamped to 0..1. Mixing a red of
    // 0x00 with one of 0xff at t 0.25 gives about 0x40.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor alpha(const QColor& c, int a)
{
    QColor out = c;
    out.setAlpha(a);
    return out;
}

QColor lighter(const QColor& c, qreal amount)
{
    // The target keeps the alpha of c, so only the colour moves. Lightening a red of 0xbb by 0.3
    // gives 187 + 68 × 0.3 ≈ 207.
    return mix(c, QColor(255, 255, 255, c.alpha()), amount);
}

QColor darker(const QColor& c, qreal amount)
{
    return mix(c, QColor(0, 0, 0, c.alpha()), amount);
}

namespace {

// One box-filter pass along every row (horizontal) or every column. Each pixel becomes the rounded
// mean, per channel, of the 2·radius+1 pixels centred on it. Samples past the ends count as zero
// while the divisor stays the full window, so borders fade towards transparent.
void boxPass(QImage& image, int radius, bool horizontal)
{
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<quint32> source(length);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[line];
        };
        // The line is copied first because results are written back in place, while the running
        // sum still has to subtract the original values.
        for (int i = 0; i < length; ++i)
            source[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const quint32 px = source[i];
            sum[0] += sign * int(px >> 24 & 0xff);
            sum[1] += sign * int(px >> 16 & 0xff);
            sum[2] += sign * int(px >> 8 & 0xff);
            sum[3] += sign * int(px & 0xff);
        };
        // The sum starts with the left part of the window. Each step adds the right-hand sample
        // before writing and removes the leftmost one after, so for radius 1, pixel i averages
        // i-1, i and i+1.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            const int half = window / 2;
            at(i) = quint32((sum[0] + half) / window) << 24 | quint32((sum[1] + half) / window) << 16
                    | quint32((sum[2] + half) / window) << 8 | quint32((sum[3] + half) / window);
            add(i - radius, -1);
        }
    }
}

}  // namespace

void blur(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes approximate a Gaussian of about this radius.
    const int box = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, true);
        boxPass(image, box, false);
    }
}

void softShadow(QPainter& painter, const QPainterPath& path, qreal dx, qreal dy, int radius, const QColor& colour)
{
    const QPaintDevice* device = painter.device();
    // The mask is the size of the whole target device, so the shadow can be drawn at (0, 0) with
    // the transform reset and land pixel for pixel.
    QImage mask = canvas(device->width(), device->height());
    {
        QPainter mp(&mask);
        prepare(mp);
        // The translation is applied after the painter's transform, so dx and dy are device pixels
        // rather than the caller's scaled units.
        mp.setTransform(painter.transform() * QTransform::fromTranslate(dx, dy));
        mp.fillPath(path, colour);
    }
    blur(mask, radius);
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, mask);
    painter.restore();
}

void softTextShadow(QPainter& painter, const QFont& font, const QRectF& box, int flags, const QString& text, qreal dx,
                    qreal dy, int radius, const QColor& colour)
{
    const QPaintDevice* device = painter.device();
    QImage mask = canvas(device->width(), device->height());
    {
        QPainter mp(&mask);
        prepare(mp);
        mp.setTransform(painter.transform() * QTransform::fromTranslate(dx, dy));
        mp.setFont(font);
        mp.setPen(colour);
        mp.drawText(box, flags, text);
    }
    blur(mask, radius);
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, mask);
    painter.restore();
}

QFont font(const QString& family, qreal pixelSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

QFont fittedFont(const QString& family, qreal maxPixelSize, bool bold, bool italic, const QString& text,
                 const QSizeF& box)
{
    // Sizes are tried from int(maxPixelSize) down to 7, and the first one that fits wins; the
    // height test allows 2 pixels beyond the box. If none fits, size 6 is returned even though the
    // text may then be larger than box.
    for (int size = int(maxPixelSize); size > 6; --size) {
        QFont f = font(family, size, bold, italic);
        const QFontMetricsF metrics(f);
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.ascent() + metrics.descent() <= box.height() + 2)
            return f;
    }
    return font(family, 6, bold, italic);
}

quint32 hash(quint32 x, quint32 y, quint32 seed)
{
    quint32 h = seed * 0x9e3779b9u ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

qreal noise01(int x, int y, quint32 seed)
{
    return (hash(quint32(x), quint32(y), seed) & 0xffffff) / qreal(0xffffff);
}

qreal smoothNoise(qreal x, qreal y, quint32 seed)
{
    const qreal fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    qreal tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const qreal a = noise01(ix, iy, seed), b = noise01(ix + 1, iy, seed);
    const qreal c = noise01(ix, iy + 1, seed), d = noise01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

qreal fractalNoise(qreal x, qreal y, int octaves, quint32 seed)
{
    qreal sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the frequency, halves the weight and shifts the seed so that octaves
        // differ. Dividing by the total weight keeps the result within 0..1.
        sum += smoothNoise(x, y, seed + quint32(o) * 7919u) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / total;
}

void texture(QImage& image, const QRect& area, qreal scale, int amount, quint32 seed, int octaves)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            // Noise is mapped to -1..1 and scaled by amount and by alpha. A fully opaque pixel
            // moves by up to amount levels, a half-transparent one by half that, and transparent
            // ones are skipped. Clamping each channel to a keeps the premultiplied pixel valid.
            const qreal n = fractalNoise(x / scale, y / scale, octaves, seed) * 2 - 1;
            const int delta = int(std::lround(n * amount * a / 255.0));
            line[x] = qRgba(std::clamp(qRed(px) + delta, 0, a), std::clamp(qGreen(px) + delta, 0, a),
                            std::clamp(qBlue(px) + delta, 0, a), a);
        }
    }
}

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

}  // namespace art
