#pragma once

// Small drawing helpers shared by every picture: colours, fonts that fit a
// box, soft shadows and deterministic texture.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

// The program's colours: a warm kitchen of terracotta, copper, cream and herbs.
namespace ink {
inline const QColor cream{0xfb, 0xf4, 0xe4};
inline const QColor paper{0xf7, 0xed, 0xd6};
inline const QColor paperShade{0xe3, 0xd2, 0xb0};
inline const QColor terracotta{0xbb, 0x53, 0x2f};
inline const QColor terracottaLight{0xd8, 0x74, 0x47};
inline const QColor terracottaDark{0x7e, 0x2f, 0x16};
inline const QColor tomato{0xd0, 0x3a, 0x2c};
inline const QColor burgundy{0x6e, 0x1f, 0x2a};
inline const QColor mustard{0xe2, 0xa8, 0x3a};
inline const QColor gold{0xd8, 0xb0, 0x5c};
inline const QColor olive{0x70, 0x84, 0x34};
inline const QColor leaf{0x4c, 0x8b, 0x3a};
inline const QColor copper{0xc2, 0x78, 0x3d};
inline const QColor copperDark{0x70, 0x3a, 0x1a};
inline const QColor brown{0x4b, 0x2f, 0x22};
inline const QColor espresso{0x2a, 0x1b, 0x14};
inline const QColor text{0x3a, 0x27, 0x1d};
inline const QColor steel{0x5e, 0x74, 0x80};
inline const QColor sky{0x4f, 0x8f, 0xc9};
inline const QColor white{0xff, 0xff, 0xff};
}  // namespace ink

// A fresh ARGB picture filled with one colour (transparent by default).
QImage canvas(int width, int height, const QColor& fill = Qt::transparent);

// A painter with antialiasing for shapes, text and scaled pictures.
void prepare(QPainter& painter);

QColor mix(const QColor& a, const QColor& b, qreal t);
QColor alpha(const QColor& c, int a);
QColor lighter(const QColor& c, qreal amount);  // towards white, 0..1
QColor darker(const QColor& c, qreal amount);  // towards black, 0..1

// Gaussian-like blur by three box passes; works on premultiplied ARGB.
void blur(QImage& image, int radius);

// Paints a blurred silhouette of path (in the painter's coordinates) offset
// by (dx, dy) device pixels: the soft shadow of an object drawn afterwards.
void softShadow(QPainter& painter, const QPainterPath& path, qreal dx, qreal dy, int radius, const QColor& colour);

// Glow or shadow of text, same idea as softShadow.
void softTextShadow(QPainter& painter, const QFont& font, const QRectF& box, int flags, const QString& text, qreal dx,
                    qreal dy, int radius, const QColor& colour);

QFont font(const QString& family, qreal pixelSize, bool bold = false, bool italic = false);

// The largest pixel size up to maxPixelSize at which text fits box (less a margin).
QFont fittedFont(const QString& family, qreal maxPixelSize, bool bold, bool italic, const QString& text,
                 const QSizeF& box);

// Repeatable pseudo-random numbers: the pictures must come out the same on every run.
quint32 hash(quint32 x, quint32 y, quint32 seed);
qreal noise01(int x, int y, quint32 seed);  // 0..1 per pixel
qreal smoothNoise(qreal x, qreal y, quint32 seed);  // 0..1, smooth value noise
qreal fractalNoise(qreal x, qreal y, int octaves, quint32 seed);

// Lightens or darkens each pixel of area by up to amount levels of
// smooth noise at the given scale (paper fibres, leather grain).
void texture(QImage& image, const QRect& area, qreal scale, int amount, quint32 seed, int octaves = 3);

// Rounded rectangle as a path.
QPainterPath roundedRect(const QRectF& r, qreal radius);

}  // namespace art
