/*
 * Draws a set of small vector pictures, each laid out in a fixed 32 by 32 unit space, and renders
 * them into images. drawGlyph saves the painter, calls prepare, maps that square onto the caller's
 * box by translating and scaling, then dispatches on the Glyph value to one drawing routine,
 * sometimes layering a card, badge or pencil with another mark. glyphPicture paints one glyph over
 * a whole size-by-size image. shape and shapeRect set both pen and brush before drawing, while
 * line sets only the pen, so a later step inherits whatever brush or pen an earlier step left and
 * the order of calls inside each routine decides what covers what.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {
namespace {

// Fills path with a top-to-bottom gradient and outlines it.
void shape(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom, const QColor& outline,
           qreal width = 1.0)
{
    // The gradient spans the path's own bounding box, so a path covering y 10.5 to 28.5 gets the
    // top colour at 10.5 and the bottom colour at 28.5 wherever it sits.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    // A width of zero or less gives a fill with no outline; cocktail's drink passes 0, so its
    // outline colour is never used.
    if (width > 0)
        p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
}

// Passes the path from roundedRect to shape, so the gradient and outline rules are the same; the
// pencil ferrule passes radius 0.
void shapeRect(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
               const QColor& outline, qreal width = 1.0)
{
    shape(p, roundedRect(r, radius), top, bottom, outline, width);
}

// Only the pen changes, so the brush stays as the previous call left it. The default flat cap ends
// the stroke exactly at a and b, and callers pass RoundCap where the ends should bulge past them.
void line(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal width = 1.0, Qt::PenCapStyle cap = Qt::FlatCap)
{
    p.setPen(QPen(c, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawLine(a, b);
}

// A recipe card: white card, red title band, lines of handwriting.
void card(QPainter& p, const QRectF& r)
{
    shapeRect(p, r, 1.5, ink::white, QColor(0xf3, 0xea, 0xd8), QColor(0x6b, 0x5a, 0x4a));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::tomato);
    // The band is inset 1.5 units on each side, hence width minus 3, so it sits inside the card's
    // outline.
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, 3.5));
    const QColor pencil(0x9a, 0x8a, 0x78);
    const qreal lengths[] = {0.85, 0.6, 0.8, 0.7, 0.5};
    int row = 0;
    // Rows start 8.5 below the top at a 3-unit pitch and stop after five rows or 2 units above the
    // bottom, whichever comes first, so row never indexes past lengths. RecipeCard's card (top
    // 3.5, height 25) gets rows at 12, 15, 18, 21 and 24. Download's card (height 14, bottom 17.5)
    // gets only 12 and 15, because 18 is not below 15.5.
    for (qreal y = r.top() + 8.5; y < r.bottom() - 2 && row < 5; y += 3, ++row)
        line(p, {r.left() + 3, y}, {r.left() + 3 + (r.width() - 6) * lengths[row], y}, pencil);
}

void badge(QPainter& p, QPointF c, qreal r, const QColor& light, const QColor& dark)
{
    // The gradient centre is offset up and left by about half of r, so rim points lie from about
    // 0.47 r to 1.53 r from it. With a gradient radius of 1.4 r, the upper left rim stays between
    // the first two stops and the lower right passes the dark stop.
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
    g.setColorAt(0, lighter(light, 0.25));
    g.setColorAt(0.6, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(darker(dark, 0.25), 1));
    p.drawEllipse(c, r, r);
}

void pencil(QPainter& p, QPointF centre, qreal length, qreal angle)
{
    // Draws in a local frame centred on centre and rotated by angle degrees, with the tip at minus
    // length/2 on x; restore undoes the transform before the next glyph step.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // w is the half-thickness. The parts are laid end to end along x at fractions of length (cone
    // 0.22, body 0.56, ferrule 0.08, eraser 0.14), which sum to 1 so the eraser ends at plus h.
    // For Pencil's length 30, h is 15 and w is 3.3.
    const qreal h = length / 2, w = length * 0.11;
    // wooden cone and graphite
    QPainterPath cone;
    cone.moveTo(-h, 0);
    cone.lineTo(-h + length * 0.22, -w);
    cone.lineTo(-h + length * 0.22, w);
    cone.closeSubpath();
    shape(p, cone, QColor(0xf1, 0xd6, 0xa8), QColor(0xd2, 0xa8, 0x6e), QColor(0x6b, 0x4a, 0x2a), 0.8);
    // The graphite shares the cone's apex, runs 0.08 of the length at 0.36 of its width, and is
    // drawn after the cone so it covers the point.
    QPainterPath lead;
    lead.moveTo(-h, 0);
    lead.lineTo(-h + length * 0.08, -w * 0.36);
    lead.lineTo(-h + length * 0.08, w * 0.36);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x38));
    p.drawPath(lead);
    // body
    const QRectF body(-h + length * 0.22, -w, length * 0.56, 2 * w);
    // The gradient is in local coordinates across the thickness, so after rotation the shading
    // follows the pencil's sides rather than the screen vertical.
    QLinearGradient g(0, -w, 0, w);
    g.setColorAt(0, QColor(0xff, 0xd8, 0x6a));
    g.setColorAt(0.45, ink::mustard);
    g.setColorAt(1, QColor(0xb0, 0x78, 0x1c));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x7a, 0x52, 0x14), 0.8));
    p.drawRect(body);
    line(p, {body.left(), 0}, {body.right(), 0}, alpha(QColor(0x9a, 0x62, 0x10), 150), 0.7);
    // ferrule and eraser
    const QRectF ferrule(body.right(), -w, length * 0.08, 2 * w);
    shapeRect(p, ferrule, 0, QColor(0xe4, 0xe8, 0xea), QColor(0x8c, 0x96, 0x9c), QColor(0x55, 0x5e, 0x64), 0.8);
    const QRectF eraser(ferrule.right(), -w, length * 0.14, 2 * w);
    shapeRect(p, eraser, w * 0.6, QColor(0xf6, 0xa6, 0xa6), QColor(0xd0, 0x62, 0x6a), QColor(0x8a, 0x3a, 0x40), 0.8);
    p.restore();
}

void trash(QPainter& p)
{
    QPainterPath can;
    can.moveTo(8.5, 10.5);
    can.lineTo(23.5, 10.5);
    can.lineTo(22, 28.5);
    can.lineTo(10, 28.5);
    can.closeSubpath();
    // A horizontal gradient across the can's x range of 8 to 24, with the light stop at 0.35, puts
    // the sheen left of centre.
    QLinearGradient g(8, 0, 24, 0);
    g.setColorAt(0, QColor(0x8d, 0x9b, 0xa4));
    g.setColorAt(0.35, QColor(0xe6, 0xec, 0xef));
    g.setColorAt(1, QColor(0x7b, 0x88, 0x91));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x3f, 0x4a, 0x52), 1));
    p.drawPath(can);
    for (qreal x : {12.5, 16.0, 19.5})
        line(p, {x, 13.5}, {x, 26}, QColor(0x5d, 0x69, 0x72), 1.2, Qt::RoundCap);
    // The lid bar and handle come after the can and ribs, so they cover the can's top edge at y
    // 10.5.
    shapeRect(p, QRectF(6.5, 7.5, 19, 3), 1, QColor(0xd9, 0xe0, 0xe4), QColor(0x8b, 0x97, 0x9f),
              QColor(0x3f, 0x4a, 0x52));
    shapeRect(p, QRectF(12.5, 4.5, 7, 3), 1, QColor(0xd9, 0xe0, 0xe4), QColor(0x8b, 0x97, 0x9f),
              QColor(0x3f, 0x4a, 0x52));
}

void magnifier(QPainter& p)
{
    // The handle is a thick dark stroke with a thinner light stroke inside it; the lens is drawn
    // afterwards so its rim covers the handle's inner end.
    line(p, {19.5, 19.5}, {27, 27}, QColor(0x5a, 0x35, 0x1c), 5.5, Qt::RoundCap);
    line(p, {20.5, 20.5}, {26.5, 26.5}, QColor(0xa8, 0x6a, 0x3a), 3, Qt::RoundCap);
    QRadialGradient g(QPointF(10.5, 10), 11);
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(0.5, QColor(0xd8, 0xec, 0xf6));
    g.setColorAt(1, QColor(0x98, 0xc4, 0xdc));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x44, 0x52, 0x5c), 2.6));
    p.drawEllipse(QPointF(13, 13), 8.2, 8.2);
    p.setPen(QPen(alpha(ink::white, 230), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock, so this is a
    // 70-degree highlight from 100 to 170 degrees on the lens's upper left.
    p.drawArc(QRectF(8, 8, 10, 10), 100 * 16, 70 * 16);
}

QPainterPath cloudPath()
{
    // Unioning three ellipses and a rounded base gives one silhouette, so the gradient and outline
    // are applied once with no inner seams. part is cleared between uses because addEllipse
    // appends to what the path already holds.
    QPainterPath c, part;
    part.addEllipse(QPointF(10, 18), 6.5, 6);
    c = c.united(part);
    part.clear();
    part.addEllipse(QPointF(16.5, 13), 8, 7.5);
    c = c.united(part);
    part.clear();
    part.addEllipse(QPointF(23.5, 17.5), 6, 5.5);
    c = c.united(part);
    part.clear();
    part.addRoundedRect(QRectF(4, 16, 25.5, 8.5), 4, 4);
    return c.united(part);
}

void arrow(QPainter& p, QPointF tip, qreal length, bool up, const QColor& light, const QColor& dark)
{
    // s flips y. For up arrows the body extends to larger y below the tip; for down arrows it
    // extends upward.
    const qreal s = up ? 1 : -1;
    // Head depth is half the length, shaft half-width 0.22 and wing half-width 0.42 of it. For
    // upload's length 20 at (16.5, 9), the wings reach x 8.1 and 24.9 at y 19 and the shaft ends
    // at y 29.
    const qreal head = length * 0.5, shaft = length * 0.22, wing = length * 0.42;
    QPainterPath a;
    a.moveTo(tip);
    a.lineTo(tip + QPointF(wing, s * head));
    a.lineTo(tip + QPointF(shaft, s * head));
    a.lineTo(tip + QPointF(shaft, s * length));
    a.lineTo(tip + QPointF(-shaft, s * length));
    a.lineTo(tip + QPointF(-shaft, s * head));
    a.lineTo(tip + QPointF(-wing, s * head));
    a.closeSubpath();
    // The colours are swapped for down arrows, so the light colour sits at the tip in both
    // directions.
    shape(p, a, up ? light : dark, up ? dark : light, darker(dark, 0.35));
}

void upload(QPainter& p)
{
    shape(p, cloudPath(), ink::white, QColor(0xa8, 0xcc, 0xea), QColor(0x2c, 0x5a, 0x86));
    // The arrow comes after the cloud, so it is drawn over the cloud.
    arrow(p, {16.5, 9}, 20, true, QColor(0x8e, 0xd0, 0x6a), QColor(0x2f, 0x86, 0x2a));
}

void download(QPainter& p)
{
    // an open tray that the recipe falls into
    QPainterPath tray;
    // The tray outline dips to y 23.5 between x 11.5 and 20.5, making a notch for the arrow point.
    tray.moveTo(3.5, 20.5);
    tray.lineTo(9.5, 20.5);
    tray.lineTo(11.5, 23.5);
    tray.lineTo(20.5, 23.5);
    tray.lineTo(22.5, 20.5);
    tray.lineTo(28.5, 20.5);
    tray.lineTo(28.5, 28.5);
    tray.lineTo(3.5, 28.5);
    tray.closeSubpath();
    shape(p, tray, QColor(0xe9, 0xc7, 0x8c), QColor(0xa8, 0x70, 0x34), QColor(0x5a, 0x36, 0x16));
    // drawGlyph draws a card before this, so the tray covers the card's lower part. With the tip
    // at y 22 and length 19, the tail ends at y 3.
    arrow(p, {16, 22}, 19, false, QColor(0x9c, 0xda, 0x74), QColor(0x2f, 0x86, 0x2a));
}

void books(QPainter& p)
{
    // Every spine runs from its own top down to a shared floor at y 25, which is the top of the
    // shelf drawn last.
    struct Spine {
        qreal x, w, top;
        QColor colour;
    };
    const Spine spines[] = {{4.5, 6, 7.5, ink::tomato}, {10.5, 5, 4.5, ink::leaf}, {15.5, 6, 8.5, ink::mustard}};
    for (const Spine& s : spines) {
        const QRectF r(s.x, s.top, s.w, 25 - s.top);
        // The left-to-right gradient, light to dark, makes each spine look rounded.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, lighter(s.colour, 0.3));
        g.setColorAt(0.5, s.colour);
        g.setColorAt(1, darker(s.colour, 0.3));
        p.setBrush(g);
        p.setPen(QPen(darker(s.colour, 0.55), 1));
        p.drawRect(r);
        line(p, {r.left() + 1, r.top() + 3}, {r.right() - 1, r.top() + 3}, ink::gold, 1);
        line(p, {r.left() + 1, r.bottom() - 3}, {r.right() - 1, r.bottom() - 3}, ink::gold, 1);
    }
    // one book leans against the others
    p.save();
    // The rotation pivots on (22, 25), so the book's foot stays on the shelf. Its rectangle lies
    // in negative y, so it rises from the pivot and the positive 18 degrees tilts its top to the
    // right.
    p.translate(22, 25);
    p.rotate(18);
    const QRectF r(0, -19.5, 5.5, 19.5);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x7f, 0xb2, 0xdc));
    g.setColorAt(1, QColor(0x2c, 0x5c, 0x8c));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x1c, 0x3a, 0x5a), 1));
    p.drawRect(r);
    line(p, {1, -16}, {4.5, -16}, ink::gold, 1);
    p.restore();
    // The shelf is drawn last so it covers the bottom ends of all the books.
    shapeRect(p, QRectF(2.5, 25, 27, 3.5), 1, QColor(0xc8, 0x8a, 0x50), QColor(0x7a, 0x4a, 0x22),
              QColor(0x4a, 0x2a, 0x12));
}

void calendar(QPainter& p)
{
    shapeRect(p, QRectF(4.5, 6.5, 23, 21), 2, ink::white, QColor(0xee, 0xe6, 0xd6), QColor(0x55, 0x48, 0x3c));
    // The header reuses the body's top edge and radius at a height of 6 and is drawn over the
    // body.
    QPainterPath head = roundedRect(QRectF(4.5, 6.5, 23, 6), 2);
    shape(p, head, QColor(0xe4, 0x5a, 0x48), QColor(0xa8, 0x2a, 0x1c), QColor(0x6a, 0x1a, 0x10));
    // The two rings start at y 3.5, above the page, and overlap the header.
    for (qreal x : {10.0, 22.0})
        shapeRect(p, QRectF(x - 1, 3.5, 2, 5), 1, QColor(0xe0, 0xe0, 0xe0), QColor(0x70, 0x70, 0x70),
                  QColor(0x40, 0x40, 0x40), 0.8);
    p.setPen(Qt::NoPen);
    // A 3 by 5 grid of 3-unit cells on a 4-unit pitch, spanning x 6.5 to 25.5 and y 14.5 to 25.5.
    // The middle cell (row 1, column 2) gets the other colour.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QRectF cell(6.5 + col * 4, 14.5 + row * 4, 3, 3);
            const bool today = row == 1 && col == 2;
            p.setBrush(today ? ink::terracotta : QColor(0xc9, 0xbc, 0xa8));
            p.drawRect(cell);
        }
    }
}

void speech(QPainter& p)
{
    // The back bubble and its tail are united so they share one outline, and the front bubble is
    // drawn over them afterwards.
    QPainterPath back = roundedRect(QRectF(12.5, 4.5, 17, 12), 4);
    QPainterPath tail;
    tail.moveTo(23, 15);
    tail.lineTo(27, 21);
    tail.lineTo(19, 15);
    back = back.united(tail);
    shape(p, back, QColor(0xf4, 0xc8, 0x66), QColor(0xcf, 0x8e, 0x24), QColor(0x7a, 0x4e, 0x0c));
    QPainterPath front = roundedRect(QRectF(2.5, 10.5, 19, 13), 4.5);
    QPainterPath tail2;
    tail2.moveTo(6, 22);
    tail2.lineTo(4.5, 28.5);
    tail2.lineTo(12, 22);
    front = front.united(tail2);
    shape(p, front, ink::white, QColor(0xe9, 0xe0, 0xd0), QColor(0x5a, 0x4a, 0x3a));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::terracotta);
    for (qreal x : {7.5, 12.0, 16.5})
        p.drawEllipse(QPointF(x, 17), 1.4, 1.4);
}

void floppy(QPainter& p)
{
    QPainterPath body;
    // The outline has a small bevel at the top-left corner and a larger cut at the top-right.
    body.moveTo(5.5, 4.5);
    body.lineTo(24, 4.5);
    body.lineTo(27.5, 8);
    body.lineTo(27.5, 27.5);
    body.lineTo(4.5, 27.5);
    body.lineTo(4.5, 5.5);
    body.closeSubpath();
    shape(p, body, QColor(0x4c, 0x78, 0xb4), QColor(0x24, 0x44, 0x7a), QColor(0x14, 0x24, 0x44));
    // The metal shutter sits on the top edge, with a dark slot drawn inside it; the label and its
    // two lines come after.
    shapeRect(p, QRectF(10.5, 4.5, 12, 8), 0.5, QColor(0xee, 0xf1, 0xf3), QColor(0x9a, 0xa6, 0xae),
              QColor(0x44, 0x4e, 0x56));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x44, 0x4c));
    p.drawRect(QRectF(18, 6, 2.5, 5));
    shapeRect(p, QRectF(8.5, 16.5, 15, 11), 1, ink::white, QColor(0xee, 0xe8, 0xdc), QColor(0x55, 0x60, 0x6c));
    for (qreal y : {19.5, 22.5})
        line(p, {10.5, y}, {21.5, y}, QColor(0xb8, 0x4a, 0x30), 1);
}

void tags(QPainter& p)
{
    // Each tag is drawn in its own translated and rotated frame with its point at local x minus
    // 11. The hole is removed by path subtraction, so whatever lies beneath shows through.
    auto tag = [&](QPointF at, qreal angle, const QColor& colour) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        QPainterPath t;
        t.moveTo(-11, 0);
        t.lineTo(-5.5, -6);
        t.lineTo(10, -6);
        t.lineTo(10, 6);
        t.lineTo(-5.5, 6);
        t.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(-5, 0), 1.6, 1.6);
        shape(p, t.subtracted(hole), lighter(colour, 0.25), darker(colour, 0.15), darker(colour, 0.55));
        line(p, {-1, -2}, {7, -2}, alpha(darker(colour, 0.5), 200), 1);
        line(p, {-1, 1.5}, {5, 1.5}, alpha(darker(colour, 0.5), 200), 1);
        p.restore();
    };
    // The second tag is drawn after the first and overlaps it.
    tag({17.5, 11.5}, -20, ink::terracotta);
    tag({15.5, 21}, 12, ink::mustard);
    p.setPen(QPen(QColor(0x5a, 0x40, 0x2a), 1));
    p.setBrush(Qt::NoBrush);
    // The string is drawn last, as an unfilled stroke over both tags.
    QPainterPath string;
    string.moveTo(4, 4);
    string.cubicTo(2, 12, 6, 17, 5.6, 19.8);
    p.drawPath(string);
}

void help(QPainter& p)
{
    badge(p, {16, 16}, 12.5, QColor(0x5c, 0x9e, 0xdc), QColor(0x1f, 0x55, 0x92));
    p.setPen(ink::white);
    p.setFont(font(QStringLiteral("Times New Roman"), 21, true));
    // The text box spans x 4 to 28 and y 4 to 29, so its centre is (16, 16.5), half a unit below
    // the badge centre.
    p.drawText(QRectF(4, 4, 24, 25), Qt::AlignCenter, QStringLiteral("?"));
}

void printer(QPainter& p)
{
    shapeRect(p, QRectF(8.5, 3.5, 15, 10), 0.5, ink::white, QColor(0xe8, 0xe8, 0xe8), QColor(0x6a, 0x6a, 0x6a));
    shapeRect(p, QRectF(3.5, 11.5, 25, 11), 2.5, QColor(0xcf, 0xd4, 0xd8), QColor(0x6c, 0x74, 0x7a),
              QColor(0x34, 0x3a, 0x40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0xb0, 0x4a));
    p.drawEllipse(QPointF(24.5, 15), 1.3, 1.3);
    // The paper sheet comes after the printer body, so it lies in front of it; the dark slot line
    // drawn last crosses the paper's top edge.
    shapeRect(p, QRectF(7.5, 18.5, 17, 10), 0.5, ink::white, QColor(0xf2, 0xee, 0xe6), QColor(0x6a, 0x6a, 0x6a));
    for (qreal y : {21.5, 24.5})
        line(p, {9.5, y}, {22.5, y}, QColor(0x9a, 0x8a, 0x78), 1);
    line(p, {5, 18.5}, {27, 18.5}, QColor(0x2c, 0x30, 0x34), 1);
}

void picture(QPainter& p)
{
    shapeRect(p, QRectF(3.5, 5.5, 25, 21), 1, QColor(0xd8, 0xa8, 0x5a), QColor(0x8a, 0x5a, 0x22),
              QColor(0x4a, 0x2c, 0x0e));
    const QRectF inner(6.5, 8.5, 19, 15);
    QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
    sky.setColorAt(0, QColor(0x7c, 0xc0, 0xf0));
    sky.setColorAt(1, QColor(0xd8, 0xee, 0xfa));
    p.setBrush(sky);
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x0e), 1));
    p.drawRect(inner);
    p.save();
    // The clip is inset half a unit so the sun and hill stay inside the frame's 1-unit border
    // line. The hill extends to x 6 and 26, and the clip trims it; restore removes the clip.
    p.setClipRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd0, 0x40));
    p.drawEllipse(QPointF(21, 12.5), 2.4, 2.4);
    QPainterPath hill;
    hill.moveTo(6, 24);
    hill.cubicTo(10, 15, 14, 15, 18, 21);
    hill.cubicTo(20, 18, 23, 17, 26, 20);
    hill.lineTo(26, 24);
    hill.closeSubpath();
    QLinearGradient green(0, 16, 0, 24);
    green.setColorAt(0, QColor(0x7c, 0xc0, 0x4a));
    green.setColorAt(1, QColor(0x3a, 0x7a, 0x2a));
    p.setBrush(green);
    p.drawPath(hill);
    p.restore();
}

void html(QPainter& p)
{
    QPainterPath page;
    page.moveTo(6.5, 3.5);
    page.lineTo(19.5, 3.5);
    page.lineTo(25.5, 9.5);
    page.lineTo(25.5, 28.5);
    page.lineTo(6.5, 28.5);
    page.closeSubpath();
    shape(p, page, ink::white, QColor(0xee, 0xe8, 0xdc), QColor(0x5a, 0x50, 0x46));
    // The fold path is left open, and filling it closes it implicitly into a triangle over the cut
    // corner.
    QPainterPath fold;
    fold.moveTo(19.5, 3.5);
    fold.lineTo(19.5, 9.5);
    fold.lineTo(25.5, 9.5);
    shape(p, fold, QColor(0xd8, 0xd0, 0xc0), QColor(0xc0, 0xb4, 0xa0), QColor(0x5a, 0x50, 0x46));
    const QColor c = ink::terracotta;
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Two angle brackets and a slash, all drawn with the round-capped pen set above.
    p.drawPolyline(QPolygonF({{12, 13.5}, {8.8, 17}, {12, 20.5}}));
    p.drawPolyline(QPolygonF({{20, 13.5}, {23.2, 17}, {20, 20.5}}));
    p.drawLine(QPointF(17.5, 12.5), QPointF(14.5, 21.5));
    line(p, {9.5, 24.5}, {22.5, 24.5}, QColor(0x9a, 0x8a, 0x78), 1);
}

void fridge(QPainter& p)
{
    shapeRect(p, QRectF(8.5, 2.5, 15, 27), 2.5, ink::white, QColor(0xd8, 0xe2, 0xe8), QColor(0x4a, 0x5a, 0x66));
    // The divider at y 11.5 splits the body into two doors, each with its own handle.
    line(p, {9, 11.5}, {23, 11.5}, QColor(0x4a, 0x5a, 0x66), 1);
    line(p, {20.5, 5.5}, {20.5, 9}, QColor(0x6a, 0x7a, 0x86), 1.6, Qt::RoundCap);
    line(p, {20.5, 14}, {20.5, 20}, QColor(0x6a, 0x7a, 0x86), 1.6, Qt::RoundCap);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::tomato);
    p.drawEllipse(QPointF(12.5, 7), 1.5, 1.5);  // a magnet
    p.setBrush(ink::leaf);
    p.drawEllipse(QPointF(13, 16), 1.3, 1.3);
    line(p, {10, 29.5}, {12, 29.5}, QColor(0x4a, 0x5a, 0x66), 1.2);
    line(p, {20, 29.5}, {22, 29.5}, QColor(0x4a, 0x5a, 0x66), 1.2);
}

void cocktail(QPainter& p)
{
    // The stem and base are drawn before the bowl, so the bowl covers the stem's top.
    line(p, {16, 17}, {16, 27}, QColor(0x4a, 0x5a, 0x66), 1.4);
    p.setPen(QPen(QColor(0x4a, 0x5a, 0x66), 1.2));
    p.setBrush(QColor(0xd8, 0xe8, 0xee));
    p.drawEllipse(QRectF(9.5, 26, 13, 3));
    QPainterPath bowl;
    bowl.moveTo(4.5, 5.5);
    bowl.lineTo(27.5, 5.5);
    bowl.lineTo(16, 18);
    bowl.closeSubpath();
    shape(p, bowl, QColor(0xf2, 0xfa, 0xfc), QColor(0xc4, 0xdc, 0xe6), QColor(0x4a, 0x5a, 0x66), 1.2);
    QPainterPath drink;
    drink.moveTo(7.5, 8.5);
    drink.lineTo(24.5, 8.5);
    drink.lineTo(16, 17.2);
    drink.closeSubpath();
    // The drink is drawn without an outline inside the bowl, and the pick and olive are drawn over
    // it.
    shape(p, drink, QColor(0xf6, 0x8a, 0x6a), QColor(0xc8, 0x3a, 0x3a), Qt::transparent, 0);
    line(p, {19, 3}, {12.5, 12}, QColor(0x6a, 0x4a, 0x2a), 1);
    p.setPen(QPen(QColor(0x3a, 0x4a, 0x14), 0.8));
    p.setBrush(ink::olive);
    p.drawEllipse(QPointF(14, 10), 2.2, 2.2);
}

void apple(QPainter& p)
{
    QPainterPath a;
    // The outline starts and ends at (16, 9), giving the dip at the top where the stem is drawn.
    a.moveTo(16, 9);
    a.cubicTo(22, 5, 29, 9, 28, 17);
    a.cubicTo(27, 25, 22, 29, 19, 28);
    a.cubicTo(17.5, 27.5, 14.5, 27.5, 13, 28);
    a.cubicTo(10, 29, 5, 25, 4, 17);
    a.cubicTo(3, 9, 10, 5, 16, 9);
    QRadialGradient g(QPointF(11, 13), 17);
    g.setColorAt(0, QColor(0xff, 0x8a, 0x6a));
    g.setColorAt(0.45, QColor(0xd8, 0x2a, 0x22));
    g.setColorAt(1, QColor(0x86, 0x10, 0x10));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x6a, 0x0e, 0x0e), 1));
    p.drawPath(a);
    line(p, {16, 9.5}, {17.5, 3.5}, QColor(0x5a, 0x36, 0x16), 1.6, Qt::RoundCap);
    QPainterPath leafPath;
    leafPath.moveTo(17.5, 6);
    leafPath.cubicTo(20, 2, 25, 2, 26, 4);
    leafPath.cubicTo(24, 7, 20, 8, 17.5, 6);
    shape(p, leafPath, QColor(0x8c, 0xc8, 0x52), QColor(0x3c, 0x80, 0x2a), QColor(0x24, 0x50, 0x16), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(ink::white, 170));
    p.drawEllipse(QPointF(9.5, 14), 1.6, 3);
}

void openBook(QPainter& p)
{
    QPainterPath cover;
    cover.moveTo(2.5, 9.5);
    cover.lineTo(16, 11.5);
    cover.lineTo(29.5, 9.5);
    cover.lineTo(29.5, 26.5);
    cover.lineTo(16, 28.5);
    cover.lineTo(2.5, 26.5);
    cover.closeSubpath();
    shape(p, cover, QColor(0xb0, 0x4a, 0x2a), QColor(0x7a, 0x2a, 0x16), QColor(0x4a, 0x16, 0x0a));
    // side takes only the values minus 1 and 1 and mirrors the same page shape about x 16,
    // producing the left and right pages.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath page;
        page.moveTo(16, 10);
        page.cubicTo(16 + side * 5, 6.5, 16 + side * 10, 6.5, 16 + side * 12.5, 7.5);
        page.lineTo(16 + side * 12.5, 24.5);
        page.cubicTo(16 + side * 10, 23.5, 16 + side * 5, 23.5, 16, 26.5);
        page.closeSubpath();
        shape(p, page, ink::white, QColor(0xf0, 0xe4, 0xc8), QColor(0x7a, 0x62, 0x44), 0.9);
        for (int i = 0; i < 4; ++i) {
            const qreal y = 11.5 + i * 3.2;
            // Each text line starts 0.5 below y at the spine and ends 0.6 above it at the outer
            // edge, so the lines slope with the curved page.
            line(p, {16.0 + side * 3, y + 0.5}, {16 + side * 10.5, y - 0.6}, QColor(0xa8, 0x98, 0x84), 0.8);
        }
    }
}

void flame(QPainter& p)
{
    QPainterPath outer;
    outer.moveTo(16, 2.5);
    outer.cubicTo(18, 9, 26, 12, 25.5, 20);
    outer.cubicTo(25, 26, 21, 29.5, 16, 29.5);
    outer.cubicTo(11, 29.5, 6.5, 26, 6.5, 20.5);
    outer.cubicTo(6.5, 15, 10, 13, 11, 9);
    outer.cubicTo(12.5, 12, 13, 13.5, 14, 14);
    outer.cubicTo(14.5, 10, 14, 6, 16, 2.5);
    QLinearGradient g(0, 3, 0, 29);
    g.setColorAt(0, QColor(0xf8, 0x5a, 0x1e));
    g.setColorAt(0.6, QColor(0xf0, 0x8a, 0x1a));
    g.setColorAt(1, QColor(0xc8, 0x3a, 0x10));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8a, 0x24, 0x08), 1));
    p.drawPath(outer);
    // The inner flame is drawn over the outer one with no pen, so it reads as a core rather than a
    // second outline.
    QPainterPath inner;
    inner.moveTo(16, 13);
    inner.cubicTo(18, 18, 21.5, 20, 21, 23.5);
    inner.cubicTo(20.5, 27, 18.5, 28, 16, 28);
    inner.cubicTo(13.5, 28, 11, 26.5, 11, 23.5);
    inner.cubicTo(11, 20, 14.5, 18, 16, 13);
    QLinearGradient y(0, 13, 0, 28);
    y.setColorAt(0, QColor(0xff, 0xd8, 0x40));
    y.setColorAt(1, QColor(0xff, 0xf4, 0xb0));
    p.setBrush(y);
    p.setPen(Qt::NoPen);
    p.drawPath(inner);
}

// The program's own sign: a red enamel pot with a steaming lid.
void pot(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // Each steam wisp is stroked twice with the same path, first wide and dark and then narrower
    // and light, so the dark stroke shows as an outline.
    for (qreal x : {10.5, 20.5}) {
        QPainterPath s;
        s.moveTo(x, 9.5);
        s.cubicTo(x - 3, 7, x + 3, 5, x, 1.5);
        p.setPen(QPen(QColor(0x6a, 0x74, 0x7c), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s);
        p.setPen(QPen(QColor(0xe8, 0xee, 0xf2), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s);
    }
    // handles
    for (qreal x : {2.5, 25.5})
        shapeRect(p, QRectF(x, 15.5, 4, 3), 1.5, QColor(0x5a, 0x5a, 0x5a), QColor(0x2a, 0x2a, 0x2a),
                  QColor(0x1a, 0x1a, 0x1a));
    QPainterPath body;
    body.moveTo(5.5, 13.5);
    body.lineTo(26.5, 13.5);
    body.lineTo(26.5, 24);
    body.cubicTo(26.5, 27.5, 24.5, 28.5, 21.5, 28.5);
    body.lineTo(10.5, 28.5);
    body.cubicTo(7.5, 28.5, 5.5, 27.5, 5.5, 24);
    body.closeSubpath();
    QLinearGradient g(5, 0, 27, 0);
    g.setColorAt(0, QColor(0x8a, 0x1a, 0x10));
    g.setColorAt(0.3, QColor(0xe8, 0x5a, 0x44));
    g.setColorAt(0.55, QColor(0xc8, 0x32, 0x22));
    g.setColorAt(1, QColor(0x72, 0x12, 0x0a));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x4a, 0x0a, 0x06), 1));
    p.drawPath(body);
    line(p, {10, 16.5}, {10, 25}, alpha(ink::white, 150), 1.4, Qt::RoundCap);
    // lid
    QPainterPath lid;
    // The lid, then the rim band, then the knob are drawn in that order, each covering the lower
    // edge of the one before.
    lid.moveTo(4.5, 13.5);
    lid.cubicTo(6, 8.5, 26, 8.5, 27.5, 13.5);
    lid.closeSubpath();
    shape(p, lid, QColor(0xf0, 0x7a, 0x60), QColor(0xa8, 0x22, 0x16), QColor(0x4a, 0x0a, 0x06));
    shapeRect(p, QRectF(3.5, 12.5, 25, 2.5), 1.2, QColor(0xe8, 0xe8, 0xe8), QColor(0x8a, 0x8a, 0x8a),
              QColor(0x3a, 0x3a, 0x3a), 0.8);
    shapeRect(p, QRectF(13.5, 7, 5, 2.5), 1.2, QColor(0x6a, 0x6a, 0x6a), QColor(0x2a, 0x2a, 0x2a),
              QColor(0x1a, 0x1a, 0x1a), 0.8);
}

}  // namespace

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box)
{
    // The save here is matched by the restore at the end, so prepare, the transform and every pen,
    // brush and font change stay within this call.
    p.save();
    prepare(p);
    p.translate(box.topLeft());
    // Scaling maps the 32-unit design onto box. A 64 by 64 box gives a factor of 2, and a box that
    // is not square stretches the glyph.
    p.scale(box.width() / 32.0, box.height() / 32.0);
    // A Glyph value with no case draws nothing, but the painter is still restored.
    switch (glyph) {
    case Glyph::RecipeCard: card(p, QRectF(6.5, 3.5, 19, 25)); break;
    case Glyph::NewRecipe:
        // The card is moved up and left to leave the lower right free for the badge. The plus sign
        // is two 8-unit strokes crossing at the badge centre (23, 23).
        card(p, QRectF(4.5, 2.5, 18, 24));
        badge(p, {23, 23}, 7.5, QColor(0x6c, 0xc0, 0x4a), QColor(0x2a, 0x7a, 0x22));
        line(p, {19, 23}, {27, 23}, ink::white, 2.4);
        line(p, {23, 19}, {23, 27}, ink::white, 2.4);
        break;
    case Glyph::EditRecipe:
        card(p, QRectF(3.5, 3.5, 18, 24));
        // A rotation of minus 55 degrees turns the pencil's local minus x end, the tip, down and
        // to the left, so the tip rests over the card.
        pencil(p, {19, 16}, 24, -55);
        break;
    case Glyph::Pencil: pencil(p, {16, 16}, 30, -45); break;
    case Glyph::Trash: trash(p); break;
    case Glyph::Magnifier: magnifier(p); break;
    case Glyph::Upload: upload(p); break;
    case Glyph::Download:
        card(p, QRectF(9.5, 3.5, 13, 14));
        download(p);
        break;
    case Glyph::Books: books(p); break;
    case Glyph::Calendar: calendar(p); break;
    case Glyph::Speech: speech(p); break;
    case Glyph::Floppy: floppy(p); break;
    case Glyph::Tags: tags(p); break;
    case Glyph::Help: help(p); break;
    case Glyph::Printer: printer(p); break;
    case Glyph::Picture: picture(p); break;
    case Glyph::Html: html(p); break;
    case Glyph::Fridge: fridge(p); break;
    case Glyph::Cocktail: cocktail(p); break;
    case Glyph::Apple: apple(p); break;
    case Glyph::OpenBook: openBook(p); break;
    case Glyph::Flame: flame(p); break;
    case Glyph::Pot: pot(p); break;
    case Glyph::DropCard:
        card(p, QRectF(3.5, 2.5, 18, 24));
        badge(p, {23, 23}, 8, QColor(0x6c, 0xc0, 0x4a), QColor(0x2a, 0x7a, 0x22));
        // The round-capped polyline draws a check mark inside the badge; the brush is cleared so
        // the polyline is not filled.
        p.setPen(QPen(ink::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{19, 23}, {22, 26.2}, {27.2, 19.8}}));
        break;
    case Glyph::NoDropCard:
        card(p, QRectF(3.5, 2.5, 18, 24));
        badge(p, {23, 23}, 8, QColor(0xf0, 0x5a, 0x48), QColor(0xa8, 0x18, 0x12));
        // A single horizontal bar, 9 units long, across the badge centre.
        line(p, {18.5, 23}, {27.5, 23}, ink::white, 3);
        break;
    }
    p.restore();
}

QImage glyphPicture(Glyph glyph, int size)
{
    // The glyph is drawn over the whole image, so the scale is size/32; a size of 16 gives half a
    // pixel per design unit.
    QImage image = canvas(size, size);
    QPainter p(&image);
    drawGlyph(p, glyph, QRectF(0, 0, size, size));
    return image;
}

}  // namespace art
