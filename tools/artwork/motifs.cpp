/*
 * Draws the kitchen motifs that the scenes combine: a lidded pot, rising steam, a tomato, a
 * carrot, a sprig of herbs and a garlic bulb. Each function paints straight onto the caller's
 * painter, at a position and size given in the caller's coordinates. Each wraps its work in save
 * and restore, so the caller's pen, brush, transform and clip come back unchanged, and each turns
 * on antialiasing through prepare. Where a motif casts a shadow, softShadow is painted before the
 * body so that the body lands on top of it.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

// The pot is designed in a fixed 200 by 160 space and stretched to fill box. bodyColour tints the
// body, rim and lid through lighter and darker, while the handles and knob keep fixed colours.
void drawPot(QPainter& p, const QRectF& box, const QColor& bodyColour)
{
    p.save();
    prepare(p);
    p.translate(box.topLeft());
    // For example, a 196 by 152 box scales by 0.98 horizontally and 0.95 vertically. Pen widths
    // scale with it, so a smaller box also gets thinner outlines.
    p.scale(box.width() / 200.0, box.height() / 160.0);

    QPainterPath floor;
    floor.addEllipse(QRectF(18, 136, 164, 20));
    softShadow(p, floor, 0, 0, 8, QColor(0x2a, 0x18, 0x0c, 120));

    const QColor iron(0x3a, 0x2a, 0x22);
    // Both handle loops are drawn before the body, which then hides their inner ends so that they
    // seem to pass behind the pot.
    for (int side = 0; side < 2; ++side) {
        const QRectF loop = side == 0 ? QRectF(4, 72, 34, 18) : QRectF(162, 72, 34, 18);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(iron, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(loop, 9, 9);
        p.setPen(QPen(lighter(iron, 0.35), 1.5));
        p.drawArc(loop.adjusted(1, 1, -1, -1), 30 * 16, 120 * 16);
    }

    QPainterPath body;
    body.moveTo(28, 64);
    body.lineTo(172, 64);
    body.lineTo(172, 124);
    body.cubicTo(172, 142, 160, 148, 142, 148);
    body.lineTo(58, 148);
    body.cubicTo(40, 148, 28, 142, 28, 124);
    body.closeSubpath();
    QLinearGradient g(28, 0, 172, 0);
    g.setColorAt(0, darker(bodyColour, 0.45));
    g.setColorAt(0.22, lighter(bodyColour, 0.3));
    g.setColorAt(0.45, bodyColour);
    g.setColorAt(0.8, darker(bodyColour, 0.25));
    g.setColorAt(1, darker(bodyColour, 0.55));
    p.setBrush(g);
    p.setPen(QPen(darker(bodyColour, 0.65), 2));
    p.drawPath(body);

    p.save();
    // Clipping to the body keeps the band and the shine inside its outline. The inner save and
    // restore drop that clip again before the rim is drawn.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(lighter(bodyColour, 0.7), 90));
    p.drawRect(QRectF(20, 82, 160, 5));
    QLinearGradient shine(54, 0, 70, 0);
    shine.setColorAt(0, alpha(ink::white, 0));
    shine.setColorAt(0.5, alpha(ink::white, 150));
    shine.setColorAt(1, alpha(ink::white, 0));
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(54, 72, 16, 66), 8, 8);
    p.restore();

    // the rim and the lid sitting on it
    QLinearGradient rim(0, 58, 0, 70);
    rim.setColorAt(0, lighter(bodyColour, 0.55));
    rim.setColorAt(1, darker(bodyColour, 0.4));
    p.setBrush(rim);
    p.setPen(QPen(darker(bodyColour, 0.65), 1.5));
    p.drawRoundedRect(QRectF(22, 58, 156, 12), 6, 6);

    QPainterPath lid;
    lid.moveTo(30, 60);
    lid.cubicTo(42, 27, 158, 27, 170, 60);
    // closeSubpath adds the straight line back from (170, 60) to (30, 60), so the lid is a dome
    // whose flat base sits on the rim.
    lid.closeSubpath();
    QLinearGradient lg(0, 34, 0, 60);
    lg.setColorAt(0, lighter(bodyColour, 0.45));
    lg.setColorAt(1, darker(bodyColour, 0.2));
    p.setBrush(lg);
    p.setPen(QPen(darker(bodyColour, 0.65), 1.8));
    p.drawPath(lid);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(ink::white, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(52, 40, 96, 40), 110 * 16, 40 * 16);

    QLinearGradient knob(0, 16, 0, 32);
    knob.setColorAt(0, QColor(0x8a, 0x5a, 0x34));
    knob.setColorAt(1, QColor(0x3a, 0x22, 0x12));
    p.setBrush(knob);
    p.setPen(QPen(QColor(0x2a, 0x18, 0x0c), 1.5));
    p.drawRect(QRectF(94, 28, 12, 8));
    p.drawRoundedRect(QRectF(82, 17, 36, 13), 6.5, 6.5);
    p.restore();
}

// Three wavy strands rise from the bottom edge of box to its top. The alpha of colour sets how
// strong they are at their thickest point.
void drawSteam(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.save();
    prepare(p);
    const qreal w = box.width(), h = box.height();
    for (int i = 0; i < 3; ++i) {
        // Strands stand at 20, 50 and 80 percent of the width and sway right, left, right in turn.
        // For a 100-pixel box that means x offsets of 20, 50 and 80 and a sway of 12 pixels.
        const qreal x = box.left() + w * (0.2 + 0.3 * i);
        const qreal sway = (i % 2 == 0 ? 1 : -1) * w * 0.12;
        QPainterPath s(QPointF(x, box.bottom()));
        s.cubicTo(x + sway, box.bottom() - h * 0.3, x - sway, box.bottom() - h * 0.45, x, box.bottom() - h * 0.65);
        s.cubicTo(x + sway, box.bottom() - h * 0.8, x - sway * 0.5, box.top() + h * 0.08, x + sway * 0.3, box.top());
        // The pen's brush fades along the height: almost invisible at the base (alpha 10), full
        // strength a quarter of the way up, and transparent at the top.
        QLinearGradient fade(0, box.bottom(), 0, box.top());
        fade.setColorAt(0, alpha(colour, 10));
        fade.setColorAt(0.25, alpha(colour, colour.alpha()));
        fade.setColorAt(1, alpha(colour, 0));
        p.setPen(QPen(QBrush(fade), std::max(1.5, w * 0.07), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
    }
    p.restore();
}

void drawTomato(QPainter& p, const QPointF& c, qreal r)
{
    p.save();
    prepare(p);
    QPainterPath fruit;
    fruit.addEllipse(c, r * 1.1, r);
    // The shadow falls down and to the right. Its blur radius is 0.3 r truncated to an int, and at
    // least 2: r 17 gives 5, and r 10 gives 3.
    softShadow(p, fruit, r * 0.15, r * 0.25, int(std::max(2.0, r * 0.3)), QColor(0x2a, 0x10, 0x08, 110));
    QRadialGradient g(c + QPointF(-r * 0.4, -r * 0.4), r * 1.6);
    g.setColorAt(0, QColor(0xff, 0x8a, 0x6a));
    g.setColorAt(0.35, QColor(0xe8, 0x3a, 0x26));
    g.setColorAt(1, QColor(0x8a, 0x12, 0x08));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x6a, 0x0e, 0x06), std::max(0.8, r * 0.05)));
    p.drawPath(fruit);
    // calyx
    QPainterPath star;
    const QPointF top = c + QPointF(0, -r * 0.78);
    for (int i = 0; i < 5; ++i) {
        // Tips start straight up (-90 degrees) and step round by 72 degrees. Their vertical reach
        // is squashed to 0.22 r against 0.5 r sideways and pushed down by 0.05 r, so the calyx
        // lies flat on top of the fruit.
        const qreal a = -M_PI / 2 + i * 2 * M_PI / 5;
        const QPointF tip = top + QPointF(std::cos(a) * r * 0.5, std::sin(a) * r * 0.22 + r * 0.05);
        const QPointF side = top + QPointF(std::cos(a + 0.6) * r * 0.14, std::sin(a + 0.6) * r * 0.08);
        if (i == 0)
            star.moveTo(tip);
        else
            star.lineTo(tip);
        star.lineTo(side);
    }
    star.closeSubpath();
    p.setBrush(QColor(0x4a, 0x8a, 0x2a));
    p.setPen(QPen(QColor(0x24, 0x4a, 0x12), std::max(0.6, r * 0.03)));
    p.drawPath(star);
    p.setPen(QPen(QColor(0x3a, 0x6a, 0x1e), std::max(1.0, r * 0.1), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, top + QPointF(r * 0.08, -r * 0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(ink::white, 160));
    p.drawEllipse(c + QPointF(-r * 0.45, -r * 0.3), r * 0.18, r * 0.12);
    p.restore();
}

// Draws a carrot from its pointed tip to its top, with the given width at the shoulder. The
// painter is turned so that local x runs along the root, so the shape is built in a straight frame
// of length by width.
void drawCarrot(QPainter& p, const QPointF& tip, const QPointF& top, qreal width)
{
    p.save();
    prepare(p);
    const QPointF axis = top - tip;
    const qreal length = std::hypot(axis.x(), axis.y());
    // For tip (268, 368) and top (330, 356) the axis is (62, -12), giving a length of about 63.2
    // and an angle of about -10.95 degrees.
    const qreal angle = std::atan2(axis.y(), axis.x()) * 180 / M_PI;
    p.translate(tip);
    p.rotate(angle);
    // fronds first, behind the root
    p.setPen(QPen(QColor(0x3c, 0x7a, 0x24), width * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; ++i) {
        QPainterPath f(QPointF(length - width * 0.1, 0));
        f.cubicTo(length + width * 0.6, i * width * 0.5, length + width * 1.1, i * width * 0.9, length + width * 1.7,
                  i * width * 0.8);
        p.drawPath(f);
    }
    QPainterPath root;
    root.moveTo(0, 0);
    root.cubicTo(length * 0.4, -width * 0.2, length * 0.8, -width * 0.5, length, -width * 0.45);
    root.quadTo(length + width * 0.2, 0, length, width * 0.45);
    root.cubicTo(length * 0.8, width * 0.5, length * 0.4, width * 0.2, 0, 0);
    QLinearGradient g(0, -width * 0.5, 0, width * 0.5);
    g.setColorAt(0, QColor(0xff, 0xb0, 0x5a));
    g.setColorAt(0.45, QColor(0xf0, 0x78, 0x1a));
    g.setColorAt(1, QColor(0xb0, 0x48, 0x08));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8a, 0x36, 0x06), std::max(0.6, width * 0.05)));
    p.drawPath(root);
    p.setPen(QPen(QColor(0xb8, 0x54, 0x10), std::max(0.6, width * 0.05), Qt::SolidLine, Qt::RoundCap));
    // Four ridge marks sit at 37, 54, 71 and 88 percent of the length. Their reach grows with x /
    // length to follow the taper, and they lie on the upper half only.
    for (int i = 1; i < 5; ++i) {
        const qreal x = length * (0.2 + 0.17 * i);
        const qreal half = width * 0.45 * (x / length);
        p.drawLine(QPointF(x, -half * 0.7), QPointF(x - width * 0.05, -half * 0.1));
    }
    p.restore();
}

void drawHerbs(QPainter& p, const QPointF& base, qreal length, qreal angleDegrees)
{
    p.save();
    prepare(p);
    p.translate(base);
    p.rotate(angleDegrees);
    p.setPen(QPen(QColor(0x3a, 0x6a, 0x1e), std::max(0.8, length * 0.03), Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem(QPointF(0, 0));
    stem.cubicTo(length * 0.3, -length * 0.05, length * 0.7, length * 0.04, length, 0);
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    // Seven leaves sit at 25 to 91 percent of the length, turned -45 and +45 degrees in turn,
    // shrinking from 0.2 to 0.128 of the length. For length 74 that is 14.8 down to about 9.5
    // pixels.
    for (int i = 0; i < 7; ++i) {
        const qreal t = 0.25 + i * 0.11;
        const int side = i % 2 == 0 ? -1 : 1;
        const qreal size = length * (0.2 - i * 0.012);
        p.save();
        p.translate(length * t, 0);
        p.rotate(side * 45);
        QPainterPath leafPath;
        leafPath.moveTo(0, 0);
        leafPath.cubicTo(size * 0.3, -size * 0.35, size * 0.8, -size * 0.3, size, 0);
        leafPath.cubicTo(size * 0.8, size * 0.3, size * 0.3, size * 0.35, 0, 0);
        QLinearGradient g(0, -size * 0.3, 0, size * 0.3);
        g.setColorAt(0, QColor(0x8c, 0xc8, 0x52));
        g.setColorAt(1, QColor(0x2e, 0x6e, 0x22));
        p.setBrush(g);
        p.setPen(QPen(QColor(0x24, 0x4a, 0x12), std::max(0.5, size * 0.04)));
        p.drawPath(leafPath);
        p.restore();
    }
    p.restore();
}

// Draws a garlic bulb around c, with a pointed top 1.2 r above c and its widest points at ±r just
// below c. The left and right halves of the outline are mirror images.
void drawGarlic(QPainter& p, const QPointF& c, qreal r)
{
    p.save();
    prepare(p);
    QPainterPath bulb;
    bulb.moveTo(c + QPointF(0, -r * 1.2));
    bulb.cubicTo(c + QPointF(r * 0.2, -r * 0.7), c + QPointF(r * 1.1, -r * 0.5), c + QPointF(r, r * 0.2));
    bulb.cubicTo(c + QPointF(r * 0.9, r * 0.8), c + QPointF(-r * 0.9, r * 0.8), c + QPointF(-r, r * 0.2));
    bulb.cubicTo(c + QPointF(-r * 1.1, -r * 0.5), c + QPointF(-r * 0.2, -r * 0.7), c + QPointF(0, -r * 1.2));
    softShadow(p, bulb, r * 0.1, r * 0.2, int(std::max(2.0, r * 0.3)), QColor(0x2a, 0x18, 0x0c, 90));
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.3), r * 1.5);
    g.setColorAt(0, ink::white);
    g.setColorAt(0.6, QColor(0xf0, 0xe6, 0xd6));
    g.setColorAt(1, QColor(0xc8, 0xb4, 0x9c));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8a, 0x74, 0x5a), std::max(0.6, r * 0.06)));
    p.drawPath(bulb);
    p.setPen(QPen(QColor(0xb8, 0xa0, 0x84), std::max(0.5, r * 0.05)));
    p.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; i += 2) {
        QPainterPath seam(c + QPointF(i * r * 0.1, -r * 0.9));
        seam.cubicTo(c + QPointF(i * r * 0.45, -r * 0.3), c + QPointF(i * r * 0.5, r * 0.3),
                     c + QPointF(i * r * 0.3, r * 0.6));
        p.drawPath(seam);
    }
    p.restore();
}

}  // namespace art
