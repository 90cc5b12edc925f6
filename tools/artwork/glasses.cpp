/*
 * Draws drink glasses on a fixed 64×96 grid for drink cards. drawGlass maps the target box onto
 * that grid, adds a floor shadow on light backgrounds, and hands a GlassPainter configured by
 * lookFor to the function for the requested glass. Most glass functions draw back to front: the
 * stem and foot, the clear body, the liquid, clipped details, a shine stroke, and the outline last
 * so it sits on top. GlassPainter helpers set their own pen and brush, and any clipping is wrapped
 * in save/restore so it does not leak into later steps. glassPicture renders one glass onto a
 * white canvas without alpha.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <tuple>

namespace art {
namespace {

// The four colours that change with the background: rim line, glass tint at the sides and middle,
// and highlight.
struct Look {
    QColor outline;
    QColor tintEdge;
    QColor tintCentre;
    QColor shine;
};

// On dark backgrounds the glass is drawn in translucent whites with a near-white outline. On light
// ones it gets an opaque slate outline and bluish translucent tints.
Look lookFor(bool onDark)
{
    if (onDark)
        return {QColor(0xe0, 0xec, 0xf2, 235), QColor(0xff, 0xff, 0xff, 80), QColor(0xff, 0xff, 0xff, 18),
                QColor(0xff, 0xff, 0xff, 210)};
    return {QColor(0x56, 0x6c, 0x78), QColor(0x9c, 0xc0, 0xd2, 120), QColor(0xd4, 0xe6, 0xee, 40),
            QColor(0xff, 0xff, 0xff, 235)};
}

// Each helper sets its own pen and brush, leaving them changed afterwards. p and look are public
// so glass functions can clip and draw extras themselves.
class GlassPainter {
public:
    GlassPainter(QPainter& painter, const Look& glassLook) : p(painter), look(glassLook) { }

    // Clear glass: tinted at the edges where light travels through more of it.
    void body(const QPainterPath& path)
    {
        // The gradient runs left to right across the bounding box: tintEdge at both sides and
        // tintCentre from 30% to 70%.
        const QRectF r = path.boundingRect();
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, look.tintEdge);
        g.setColorAt(0.3, look.tintCentre);
        g.setColorAt(0.7, look.tintCentre);
        g.setColorAt(1, look.tintEdge);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(path);
    }

    // level is the y of the surface in grid units; everything inside the path below it is filled.
    void liquid(const QPainterPath& inside, qreal level, const QColor& top, const QColor& bottom)
    {
        const QRectF r = inside.boundingRect();
        QPainterPath fill;
        // The rectangle is widened by 1 on each side and extended 1 below, so after intersecting,
        // only the inside path limits the fill.
        fill.addRect(QRectF(r.left() - 1, level, r.width() + 2, r.bottom() - level + 1));
        fill = fill.intersected(inside);
        QLinearGradient g(0, level, 0, r.bottom());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(fill);
        // the surface catches the light
        p.save();
        p.setClipPath(inside);
        p.setPen(QPen(lighter(top, 0.45), 1.5));
        p.drawLine(QPointF(r.left(), level + 0.75), QPointF(r.right(), level + 0.75));
        p.restore();
    }

    void outline(const QPainterPath& path, qreal width = 1.3)
    {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }

    void shine(const QPainterPath& stroke, qreal width = 2.0)
    {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.shine, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(stroke);
    }

    // Centred at x=32, half the grid width. The stem runs 1 past footY into the foot ellipse
    // (footY-1 to footY+5) so no gap shows. Callers draw it before the bowl so the bowl covers the
    // top of the stem.
    void stemAndFoot(qreal stemTop, qreal footY, qreal footWidth, qreal stemWidth = 3)
    {
        QPainterPath stem;
        stem.addRect(QRectF(32 - stemWidth / 2, stemTop, stemWidth, footY - stemTop + 1));
        body(stem);
        outline(stem, 1.1);
        QPainterPath foot;
        foot.addEllipse(QRectF(32 - footWidth / 2, footY - 1, footWidth, 6));
        body(foot);
        outline(foot, 1.2);
        shine(line({32 - footWidth / 2 + 4, footY + 1.5}, {32 - footWidth / 4, footY + 0.5}), 1.2);
    }

    // Positions and radii come from noise01 keyed by bubble number, component and seed, so a seed
    // gives the same pattern on every run. Nothing is clipped here, so callers clip.
    void bubbles(const QRectF& area, int count, quint32 seed, const QColor& colour)
    {
        p.setPen(QPen(colour, 0.8));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < count; ++i) {
            const qreal x = area.left() + noise01(i, 1, seed) * area.width();
            const qreal y = area.top() + noise01(i, 2, seed) * area.height();
            const qreal r = 0.6 + noise01(i, 3, seed) * 0.9;
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }

    // Drawn in a translated, rotated frame around the centre; save/restore undoes the transform
    // and the pens.
    void ice(QPointF centre, qreal size, qreal angle)
    {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        QPainterPath cube;
        cube.addRoundedRect(QRectF(-size / 2, -size / 2, size, size), 1.5, 1.5);
        p.setBrush(QColor(0xff, 0xff, 0xff, 120));
        p.setPen(QPen(QColor(0xff, 0xff, 0xff, 220), 0.9));
        p.drawPath(cube);
        p.setPen(QPen(QColor(0xff, 0xff, 0xff, 240), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-size / 2 + 1.5, -size / 2 + 2), QPointF(-size / 2 + 1.5, size / 2 - 2.5));
        p.restore();
    }

    // A peel disc with a darker rim, flesh inset by 1.4, and six segment lines every 60° (i·π/3).
    void citrus(QPointF centre, qreal radius, const QColor& peel, const QColor& flesh)
    {
        p.setPen(QPen(darker(peel, 0.3), 0.9));
        p.setBrush(peel);
        p.drawEllipse(centre, radius, radius);
        p.setBrush(flesh);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre, radius - 1.4, radius - 1.4);
        p.setPen(QPen(lighter(flesh, 0.6), 0.7));
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3;
            p.drawLine(centre, centre + QPointF(std::cos(a), std::sin(a)) * (radius - 1.6));
        }
    }

    // An open two-point path for shine strokes, unlike path() below, which closes its shape.
    static QPainterPath line(QPointF a, QPointF b)
    {
        QPainterPath path(a);
        path.lineTo(b);
        return path;
    }

    QPainter& p;
    Look look;
};

// Closes the polygon back to its first point; the first point starts the subpath.
QPainterPath path(std::initializer_list<QPointF> points)
{
    QPainterPath out;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            out.moveTo(pt);
        else
            out.lineTo(pt);
        first = false;
    }
    out.closeSubpath();
    return out;
}

void wine(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(19, 10);
    bowl.cubicTo(15, 26, 13, 41, 22, 50);
    bowl.cubicTo(26, 54.5, 38, 54.5, 42, 50);
    bowl.cubicTo(51, 41, 49, 26, 45, 10);
    bowl.closeSubpath();
    // Stem top at 52 sits under the bowl's bottom curve (y ≈ 54.5), which is drawn next and covers
    // it.
    g.stemAndFoot(52, 84, 32);
    g.body(bowl);
    g.liquid(bowl, 33, QColor(0xb0, 0x1c, 0x34), QColor(0x5a, 0x08, 0x18));
    g.shine(QPainterPath([] {
        QPainterPath s(QPointF(20, 16));
        s.cubicTo(18, 28, 18, 38, 22, 45);
        return s;
    }()));
    g.outline(bowl);
}

void brandy(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(22, 24);
    bowl.cubicTo(7, 32, 6, 58, 20, 67);
    bowl.cubicTo(26, 71, 38, 71, 44, 67);
    bowl.cubicTo(58, 58, 57, 32, 42, 24);
    bowl.closeSubpath();
    g.stemAndFoot(68, 82, 30, 3.4);
    g.body(bowl);
    g.liquid(bowl, 52, QColor(0xd8, 0x86, 0x26), QColor(0x86, 0x3e, 0x0a));
    g.shine(QPainterPath([] {
        QPainterPath s(QPointF(17, 36));
        s.cubicTo(13, 44, 14, 54, 19, 60);
        return s;
    }()));
    g.outline(bowl);
}

void champagne(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(24, 6);
    bowl.lineTo(40, 6);
    bowl.cubicTo(40.5, 30, 39, 48, 34, 58);
    bowl.lineTo(30, 58);
    bowl.cubicTo(25, 48, 23.5, 30, 24, 6);
    bowl.closeSubpath();
    g.stemAndFoot(57, 84, 28, 2.4);
    g.body(bowl);
    g.liquid(bowl, 16, QColor(0xf6, 0xe0, 0x86), QColor(0xdc, 0xb2, 0x40));
    // bubbles() does not clip, so the clip to the bowl is set here and removed afterwards.
    g.p.save();
    g.p.setClipPath(bowl);
    g.bubbles(QRectF(26.5, 20, 11, 34), 14, 11, QColor(0xff, 0xff, 0xff, 230));
    g.p.restore();
    g.shine(GlassPainter::line({26.5, 10}, {27, 44}));
    g.outline(bowl);
}

void cocktail(GlassPainter& g)
{
    // A V shape with its rim at y=14 and a narrow base (30.2–33.8) at y=44, which the stem
    // starting at 43 meets.
    QPainterPath bowl = path({{7, 14}, {57, 14}, {33.8, 44}, {30.2, 44}});
    g.stemAndFoot(43, 84, 32);
    g.body(bowl);
    g.liquid(bowl, 19, QColor(0xf3, 0xe8, 0xbc), QColor(0xd8, 0xc8, 0x84));
    // the olive on its pick
    g.p.setPen(QPen(QColor(0x6a, 0x4a, 0x2a), 1.1));
    g.p.drawLine(QPointF(46, 4), QPointF(28, 34));
    g.p.setPen(QPen(QColor(0x3a, 0x4a, 0x14), 0.9));
    QRadialGradient olive(QPointF(31, 26), 5);
    olive.setColorAt(0, QColor(0xa8, 0xc0, 0x5a));
    olive.setColorAt(1, QColor(0x4a, 0x64, 0x1a));
    g.p.setBrush(olive);
    g.p.drawEllipse(QPointF(32.5, 28), 4.2, 3.6);
    g.p.setBrush(QColor(0xd0, 0x3a, 0x2c));
    g.p.setPen(Qt::NoPen);
    g.p.drawEllipse(QPointF(34.5, 27), 1.4, 1.2);
    g.shine(GlassPainter::line({12, 17}, {28, 38}));
    g.outline(bowl);
}

void coffeecup(GlassPainter& g)
{
    // Uses fixed colours, not g.look, so the cup looks the same on either background.
    QPainter& p = g.p;
    // steam
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const qreal x = 24 + i * 10;
        QPainterPath s(QPointF(x, 40));
        s.cubicTo(x - 5, 34, x + 5, 28, x, 20);
        s.cubicTo(x - 3, 16, x + 2, 13, x + 1, 11);
        p.setPen(QPen(QColor(0xa8, 0xb0, 0xb6, 150), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s);
    }
    // saucer
    QPainterPath saucer;
    saucer.addEllipse(QRectF(5, 75, 54, 12));
    QLinearGradient sg(0, 75, 0, 87);
    sg.setColorAt(0, ink::white);
    sg.setColorAt(1, QColor(0xd8, 0xd2, 0xc6));
    p.setBrush(sg);
    p.setPen(QPen(QColor(0x6a, 0x60, 0x56), 1.2));
    p.drawPath(saucer);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink::terracotta, 1.2));
    p.drawEllipse(QRectF(9, 77, 46, 8));
    // handle
    QPainterPath handle;
    handle.addEllipse(QRectF(40, 50, 16, 16));
    QPainterPath hole;
    hole.addEllipse(QRectF(44, 54, 8, 8));
    handle = handle.subtracted(hole);
    p.setBrush(QColor(0xf2, 0xee, 0xe6));
    p.setPen(QPen(QColor(0x6a, 0x60, 0x56), 1.2));
    p.drawPath(handle);
    // cup
    QPainterPath cup;
    cup.moveTo(11, 45);
    cup.lineTo(47, 45);
    cup.cubicTo(47, 64, 42, 79, 29, 79);
    cup.cubicTo(16, 79, 11, 64, 11, 45);
    cup.closeSubpath();
    QLinearGradient cg(11, 0, 47, 0);
    cg.setColorAt(0, QColor(0xd6, 0xd0, 0xc4));
    cg.setColorAt(0.3, ink::white);
    cg.setColorAt(1, QColor(0xc2, 0xba, 0xac));
    p.setBrush(cg);
    p.drawPath(cup);
    // Clipping makes the stripe follow the cup's curved sides.
    p.save();
    p.setClipPath(cup);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::terracotta);
    p.drawRect(QRectF(10, 52, 38, 3.5));
    p.restore();
    // coffee with crema
    QRadialGradient coffee(QPointF(29, 46), 18, QPointF(26, 45));
    coffee.setColorAt(0, QColor(0xb8, 0x7a, 0x46));
    coffee.setColorAt(0.55, QColor(0x6a, 0x38, 0x18));
    coffee.setColorAt(1, QColor(0x3a, 0x1c, 0x0a));
    p.setBrush(coffee);
    p.setPen(QPen(QColor(0x6a, 0x60, 0x56), 1.2));
    p.drawEllipse(QRectF(11, 41, 36, 8));
}

// base is the thickness of the glass bottom. inside is 1.5 narrower on each side and stops base
// above the bottom, so the liquid leaves a solid base.
void tumbler(GlassPainter& g, const QRectF& r, qreal base, qreal level, const QColor& top, const QColor& bottom,
             std::initializer_list<QPointF> cubes, qreal cube, const QPainterPath& extraInside = {})
{
    QPainterPath glass;
    glass.addRoundedRect(r, 2.5, 2.5);
    QPainterPath inside;
    inside.addRect(QRectF(r.left() + 1.5, r.top(), r.width() - 3, r.height() - base));
    g.body(glass);
    g.liquid(inside, level, top, bottom);
    g.p.save();
    g.p.setClipPath(inside);
    int angle = 12;
    for (const QPointF& c : cubes) {
        g.ice(c, cube, angle);
        // Angles alternate: starting at 12, the next is -12+7 = -5, then 12 again, so three cubes
        // tilt 12, -5, 12.
        angle = -angle + 7;
    }
    if (!extraInside.isEmpty())
        g.p.drawPath(extraInside);
    g.p.restore();
    // thick base
    g.p.setPen(QPen(g.look.outline, 0.9));
    g.p.setBrush(Qt::NoBrush);
    g.p.drawLine(QPointF(r.left() + 1.5, r.bottom() - base), QPointF(r.right() - 1.5, r.bottom() - base));
    g.shine(GlassPainter::line({r.left() + 3.5, r.top() + 4}, {r.left() + 3.5, r.bottom() - base - 3}));
    g.outline(glass);
}

void collins(GlassPainter& g)
{
    QPainter& p = g.p;
    // straw behind the rim
    p.save();
    p.setPen(QPen(QColor(0xd0, 0x3a, 0x2c), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(40, 1), QPointF(33, 40));
    p.setPen(QPen(ink::white, 3, Qt::CustomDashLine, Qt::FlatCap));
    QPen stripes(ink::white, 3, Qt::CustomDashLine, Qt::FlatCap);
    // Qt measures dash lengths in pen widths, so with width 3 each white stripe and gap is 3 units
    // long over the red line.
    stripes.setDashPattern({1.0, 1.0});
    p.setPen(stripes);
    p.drawLine(QPointF(40, 1), QPointF(33, 40));
    p.restore();
    tumbler(g, QRectF(19.5, 8.5, 25, 78), 6, 18, QColor(0xfa, 0xf0, 0xb0), QColor(0xe8, 0xd0, 0x6a),
            {{27, 26}, {36, 38}, {27, 52}}, 9);
    g.bubbles(QRectF(22, 56, 20, 20), 8, 23, QColor(0xff, 0xff, 0xff, 220));
    // Drawn after the tumbler so the wheel sits over the rim and its outline.
    g.citrus({44, 10}, 6.5, QColor(0xf2, 0xd0, 0x2a), QColor(0xfb, 0xee, 0x8a));
}

void highball(GlassPainter& g)
{
    tumbler(g, QRectF(15.5, 26.5, 33, 60), 6, 34, QColor(0xd2, 0x84, 0x34), QColor(0x7a, 0x36, 0x10),
            {{25, 42}, {38, 46}, {30, 58}}, 10);
    g.bubbles(QRectF(19, 60, 26, 18), 10, 37, QColor(0xff, 0xe0, 0xb8, 200));
    // a wheel of lime on the rim
    g.citrus({18, 26}, 7, QColor(0x6c, 0xb0, 0x2a), QColor(0xc8, 0xea, 0x7a));
}

void oldfashioned(GlassPainter& g)
{
    // The peel curve is built first and drawn after the tumbler, clipped to a rectangle near the
    // glass interior.
    QPainterPath peel;
    peel.moveTo(14, 70);
    peel.cubicTo(20, 62, 28, 74, 36, 66);
    tumbler(g, QRectF(9.5, 47.5, 45, 39), 8, 58, QColor(0xe6, 0xa0, 0x40), QColor(0xa0, 0x52, 0x14), {{30, 58}}, 15);
    QPainter& p = g.p;
    p.save();
    p.setPen(QPen(QColor(0xf0, 0x78, 0x1c), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.setClipRect(QRectF(11, 48, 42, 30));
    p.drawPath(peel);
    p.restore();
}

void cordial(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(21, 36);
    bowl.lineTo(43, 36);
    bowl.cubicTo(43, 48, 39, 56, 33.5, 58);
    bowl.lineTo(30.5, 58);
    bowl.cubicTo(25, 56, 21, 48, 21, 36);
    bowl.closeSubpath();
    g.stemAndFoot(57, 84, 26, 2.2);
    g.body(bowl);
    g.liquid(bowl, 41, QColor(0x6c, 0xcc, 0x58), QColor(0x1c, 0x78, 0x2a));
    g.shine(GlassPainter::line({24, 39}, {25, 49}), 1.6);
    g.outline(bowl);
}

void pousse(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(24, 12);
    bowl.lineTo(40, 12);
    bowl.lineTo(38.5, 57);
    bowl.cubicTo(37.5, 60, 26.5, 60, 25.5, 57);
    bowl.closeSubpath();
    g.stemAndFoot(58, 84, 26, 2.6);
    g.body(bowl);
    // The five layers, from top to bottom.
    const QColor layers[] = {QColor(0xfa, 0xf2, 0xe2), QColor(0x3a, 0x7a, 0xd0), QColor(0x4c, 0xb0, 0x4a),
                             QColor(0xf2, 0xc8, 0x2a), QColor(0xd8, 0x2a, 0x3a)};
    QPainter& p = g.p;
    p.save();
    p.setClipPath(bowl);
    p.setPen(Qt::NoPen);
    // Band i starts at 18 + 8.4i. Each band overlaps the next by 0.5 to hide seams, and the last
    // is 10 taller to fill the rounded bottom; the bowl clip trims any excess.
    const qreal top = 18, band = 8.4;
    for (int i = 0; i < 5; ++i) {
        QLinearGradient lg(0, top + i * band, 0, top + (i + 1) * band);
        lg.setColorAt(0, lighter(layers[i], 0.15));
        lg.setColorAt(1, darker(layers[i], 0.1));
        p.setBrush(lg);
        p.drawRect(QRectF(20, top + i * band, 24, band + (i == 4 ? 10 : 0.5)));
    }
    p.restore();
    g.shine(GlassPainter::line({26.5, 16}, {27.5, 52}), 1.6);
    g.outline(bowl);
}

void punch(GlassPainter& g)
{
    QPainter& p = g.p;
    // The handle is drawn before the cup so the cup covers its inner end.
    QPainterPath handle;
    handle.addEllipse(QRectF(41, 53, 15, 16));
    QPainterPath hole;
    hole.addEllipse(QRectF(44.5, 56.5, 8, 9));
    handle = handle.subtracted(hole);
    g.body(handle);
    g.outline(handle, 1.1);
    QPainterPath cup;
    cup.moveTo(13, 48);
    cup.lineTo(47, 48);
    cup.cubicTo(47, 66, 41, 77, 30, 77);
    cup.cubicTo(19, 77, 13, 66, 13, 48);
    cup.closeSubpath();
    QPainterPath foot;
    foot.addRoundedRect(QRectF(21, 76, 18, 8), 2, 2);
    g.body(foot);
    g.outline(foot, 1.1);
    g.body(cup);
    g.liquid(cup, 54, QColor(0xf0, 0x5a, 0x4a), QColor(0x9a, 0x12, 0x1c));
    // The fruit is clipped so it stays inside the cup.
    p.save();
    p.setClipPath(cup);
    g.citrus({24, 62}, 5, QColor(0xf0, 0x86, 0x1c), QColor(0xfb, 0xc0, 0x5a));
    p.setBrush(QColor(0x7a, 0x10, 0x2a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(36, 66), 2.6, 2.6);
    p.drawEllipse(QPointF(31, 71), 2.2, 2.2);
    p.restore();
    // cut-glass facets
    p.setPen(QPen(alpha(g.look.shine, 160), 1));
    // The facet lines lean a quarter of the way toward x=30: the one at x=20 ends at 22.5 and the
    // one at x=41 at 38.25.
    for (qreal x : {20.0, 27.0, 34.0, 41.0})
        p.drawLine(QPointF(x, 50), QPointF(x + (30 - x) * 0.25, 72));
    // The rim garnish is drawn unclipped, after the facets, so it sits over the rim.
    g.citrus({15, 47}, 6, QColor(0xf0, 0x86, 0x1c), QColor(0xfb, 0xc0, 0x5a));
    g.outline(cup);
}

void shot(GlassPainter& g)
{
    // Outer and inner outlines are separate polygons. The liquid stops at y=79, leaving a thick
    // base down to 86.5.
    QPainterPath glass = path({{21.5, 55.5}, {42.5, 55.5}, {40.5, 86.5}, {23.5, 86.5}});
    QPainterPath inside = path({{23, 55.5}, {41, 55.5}, {39.5, 79}, {24.5, 79}});
    g.body(glass);
    g.liquid(inside, 62, QColor(0xf2, 0xc4, 0x5a), QColor(0xb8, 0x74, 0x1c));
    g.p.setPen(QPen(g.look.outline, 0.9));
    g.p.drawLine(QPointF(24.5, 79), QPointF(39.5, 79));
    g.shine(GlassPainter::line({25, 59}, {26, 76}), 1.6);
    g.outline(glass);
}

void sour(GlassPainter& g)
{
    QPainterPath bowl;
    bowl.moveTo(15, 28);
    bowl.lineTo(49, 28);
    bowl.cubicTo(49, 45, 43, 56, 33.8, 58.5);
    bowl.lineTo(30.2, 58.5);
    bowl.cubicTo(21, 56, 15, 45, 15, 28);
    bowl.closeSubpath();
    g.stemAndFoot(58, 84, 28, 2.8);
    g.body(bowl);
    g.liquid(bowl, 36, QColor(0xf6, 0xcc, 0x52), QColor(0xd8, 0x86, 0x1c));
    // a collar of foam
    QPainter& p = g.p;
    p.save();
    p.setClipPath(bowl);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfd, 0xf6, 0xe0));
    p.drawRect(QRectF(14, 34, 36, 4));
    p.restore();
    g.shine(QPainterPath([] {
                QPainterPath s(QPointF(19, 32));
                s.cubicTo(19, 40, 21, 47, 25, 52);
                return s;
            }()),
            1.8);
    g.outline(bowl);
    // the cherry
    p.setPen(QPen(QColor(0x4a, 0x6a, 0x1a), 1.1));
    p.setBrush(Qt::NoBrush);
    QPainterPath stalk(QPointF(42, 25));
    stalk.cubicTo(43, 18, 46, 14, 50, 12);
    p.drawPath(stalk);
    QRadialGradient c(QPointF(40, 24), 5);
    c.setColorAt(0, QColor(0xff, 0x6a, 0x6a));
    c.setColorAt(1, QColor(0x9a, 0x08, 0x14));
    p.setBrush(c);
    p.setPen(QPen(QColor(0x5a, 0x04, 0x0a), 0.9));
    p.drawEllipse(QPointF(42, 27), 4.2, 4.2);
}

void beer(GlassPainter& g)
{
    QPainter& p = g.p;
    QPainterPath handle;
    // The handle comes first so the mug body covers its inner edge.
    handle.addRoundedRect(QRectF(40, 32, 18, 38), 8, 8);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(45, 38, 8, 26), 4, 4);
    handle = handle.subtracted(hole);
    g.body(handle);
    g.outline(handle, 1.2);
    QPainterPath mug;
    mug.addRoundedRect(QRectF(11.5, 18.5, 35, 68), 4, 4);
    QPainterPath inside;
    // The inside stops at y=79.5, where a line marks the thick base.
    inside.addRect(QRectF(14, 18.5, 30, 61));
    g.body(mug);
    g.liquid(inside, 27, QColor(0xf6, 0xb8, 0x34), QColor(0xb8, 0x62, 0x0c));
    p.save();
    p.setClipPath(inside);
    g.bubbles(QRectF(16, 34, 26, 44), 16, 5, QColor(0xff, 0xf0, 0xc0, 230));
    p.restore();
    p.setPen(QPen(alpha(g.look.shine, 170), 1.2));
    // Vertical facet lines in the shine colour, with reduced alpha.
    for (qreal x : {21.0, 29.0, 37.0})
        p.drawLine(QPointF(x, 30), QPointF(x, 76));
    p.setPen(QPen(g.look.outline, 0.9));
    p.drawLine(QPointF(14, 79.5), QPointF(44, 79.5));
    g.outline(mug);
    // the head of foam spills over the rim
    QPainterPath foam;
    foam.addRoundedRect(QRectF(10, 15, 38, 14), 3, 3);
    // Each bubble is united into one path, so the stroke below follows only the outer edge of the
    // foam.
    for (const auto& [x, y, rx, ry] : {std::tuple{14.0, 17.0, 5.0, 5.0},
                                       {21.0, 13.0, 6.5, 6.5},
                                       {30.0, 12.5, 6.5, 6.5},
                                       {39.0, 14.5, 6.0, 6.0},
                                       {45.0, 19.0, 4.5, 4.5},
                                       {44.0, 29.0, 3.0, 4.5}}) {  // the last one is a drip
        QPainterPath bubble;
        bubble.addEllipse(QPointF(x, y), rx, ry);
        foam = foam.united(bubble);
    }
    QLinearGradient fg(0, 6, 0, 32);
    fg.setColorAt(0, ink::white);
    fg.setColorAt(1, QColor(0xf2, 0xe4, 0xc4));
    // outline first and fill over it, so only the outer edge of the bubbles shows
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb8, 0xa8, 0x84), 2));
    p.drawPath(foam);
    p.setBrush(fg);
    p.setPen(Qt::NoPen);
    p.drawPath(foam);
}

// Bowl, stem (an open subpath) and foot go into one path, so a single dashed stroke draws the
// whole shape, without fill. A question mark fills the bowl.
void unknown(GlassPainter& g, bool onDark)
{
    QPainter& p = g.p;
    QPainterPath bowl;
    bowl.moveTo(17, 12);
    bowl.lineTo(47, 12);
    bowl.cubicTo(48, 34, 44, 50, 32, 54);
    bowl.cubicTo(20, 50, 16, 34, 17, 12);
    bowl.closeSubpath();
    bowl.moveTo(32, 54);
    bowl.lineTo(32, 84);
    bowl.addEllipse(QRectF(18, 82, 28, 5));
    const QColor c = onDark ? QColor(0xc8, 0xd0, 0xd6) : QColor(0x9a, 0xa2, 0xa8);
    QPen dashed(c, 1.5, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    dashed.setDashPattern({2.5, 2.0});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
    p.setPen(c);
    p.setFont(font(QStringLiteral("Arial"), 24, true));
    p.drawText(QRectF(17, 14, 30, 36), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

// Maps the box onto the 64×96 grid; for example, a 32×48 box scales by 0.5 on both axes, and other
// aspect ratios stretch. save/restore hands the caller's painter back unchanged.
void drawGlass(QPainter& painter, Glass glass, const QRectF& box, bool onDark)
{
    painter.save();
    prepare(painter);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 64.0, box.height() / 96.0);
    // No floor shadow on dark backgrounds or for the placeholder glass.
    if (!onDark && glass != Glass::Unknown) {
        QPainterPath floor;
        floor.addEllipse(QRectF(8, 85, 48, 7));
        softShadow(painter, floor, 0, 0, 3, QColor(0x40, 0x30, 0x20, 90));
    }
    GlassPainter g(painter, lookFor(onDark));
    switch (glass) {
    case Glass::Unknown: unknown(g, onDark); break;
    case Glass::Beer: beer(g); break;
    case Glass::Brandy: brandy(g); break;
    case Glass::Champagne: champagne(g); break;
    case Glass::Cocktail: cocktail(g); break;
    case Glass::Coffeecup: coffeecup(g); break;
    case Glass::Collins: collins(g); break;
    case Glass::Cordial: cordial(g); break;
    case Glass::Highball: highball(g); break;
    case Glass::Oldfashioned: oldfashioned(g); break;
    case Glass::Pousse: pousse(g); break;
    case Glass::Punch: punch(g); break;
    case Glass::Shot: shot(g); break;
    case Glass::Sour: sour(g); break;
    case Glass::Wine: wine(g); break;
    }
    painter.restore();
}

QImage glassPicture(Glass glass)
{
    // The drink card shows the glass in a white box.
    QImage image = canvas(64, 96, Qt::white);
    QPainter p(&image);
    drawGlass(p, glass, QRectF(0, 0, 64, 96), false);
    p.end();
    // The glass was already composited onto white, so converting to RGB32 only drops the alpha
    // channel.
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace art
