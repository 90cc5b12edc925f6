/*
 * Paints the program's fixed-size pictures, each returned as a new image: a full-screen linen
 * backdrop, the main menu, the drinks side panel, the splash card and a thin banner strip.
 * Backgrounds are filled first. Where texture has to alter the fill's pixels, the first painter
 * lives in its own block and is finished before texture runs, and a second painter then draws the
 * frame, text and motifs on top. Paint order is layer order throughout: shadows come before their
 * objects, and glyphs before the captions that may overlap them.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// The windows place their controls in twips; the pictures are in pixels.
constexpr qreal twips(int value)
{
    // There are fifteen twips to a pixel, so twipRect(240, 1200, 1695, 375) is the pixel rectangle
    // (16, 80, 113, 25).
    return value / 15.0;
}

QRectF twipRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

qreal smoothstep(qreal edge0, qreal edge1, qreal x)
{
    // Eases between the two edges. For edges 0 and 220, x 110 gives 0.5 and x 55 gives 0.15625,
    // with 0 below the range and 1 beyond it.
    const qreal t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A caption that can be clicked: a terracotta pill that fills its area.
void captionPill(QPainter& p, const QRectF& area, const QString& caption)
{
    // The pill is inset by half a pixel so that the 1-pixel outline falls on pixel centres and
    // stays inside area. A radius of half the height rounds the ends fully.
    const QRectF pill = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = pill.height() / 2;
    const QPainterPath path = roundedRect(pill, radius);
    softShadow(p, path, 1, 2, 3, QColor(0x3a, 0x1a, 0x0a, 120));
    QLinearGradient g(pill.topLeft(), pill.bottomLeft());
    g.setColorAt(0, ink::terracottaLight);
    g.setColorAt(0.5, ink::terracotta);
    g.setColorAt(1, QColor(0x98, 0x3a, 0x1c));
    p.setBrush(g);
    p.setPen(QPen(ink::terracottaDark, 1));
    p.drawPath(path);
    // a glassy highlight on the upper half
    p.save();
    p.setClipPath(path);
    QLinearGradient shine(pill.topLeft(), QPointF(pill.left(), pill.center().y()));
    shine.setColorAt(0, alpha(ink::white, 90));
    shine.setColorAt(1, alpha(ink::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRoundedRect(pill.adjusted(2, 1, -2, -pill.height() / 2), radius / 2, radius / 2);
    p.restore();

    const QRectF textBox = pill.adjusted(radius * 0.6, 0, -radius * 0.6, 0);
    // Text is inset by 0.6 of the radius at each side and is at most 15 pixels or 70 percent of
    // the pill height. A 25-pixel area gives a 24-pixel pill and a cap of 15.
    const QFont f =
        fittedFont(QStringLiteral("Arial"), std::min(15.0, pill.height() * 0.7), true, false, caption, textBox.size());
    p.setFont(f);
    p.setPen(alpha(QColor(0x4a, 0x14, 0x04), 180));
    // A dark copy one pixel lower is drawn first, so it reads as a shadow under the light text.
    p.drawText(textBox.translated(0, 1), Qt::AlignCenter, caption);
    p.setPen(QColor(0xff, 0xf6, 0xe4));
    p.drawText(textBox, Qt::AlignCenter, caption);
}

void decoratedGlyph(QPainter& p, Glyph glyph, QPointF centre, qreal size)
{
    // The disc's radius is 0.55 of size, a little beyond the glyph box, and the glyph is inset a
    // further 12 percent on each side. Size 36 gives a 39.6-pixel disc around a 27.36-pixel glyph.
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    QPainterPath disc;
    disc.addEllipse(centre, size * 0.55, size * 0.55);
    softShadow(p, disc, 0, 1.5, 4, QColor(0x6a, 0x40, 0x20, 70));
    QRadialGradient g(centre - QPointF(size * 0.2, size * 0.2), size * 0.8);
    g.setColorAt(0, QColor(0xff, 0xfb, 0xf2));
    g.setColorAt(1, QColor(0xf2, 0xe2, 0xc2));
    p.setBrush(g);
    p.setPen(QPen(alpha(ink::gold, 200), 1.2));
    p.drawPath(disc);
    drawGlyph(p, glyph, box.adjusted(size * 0.12, size * 0.12, -size * 0.12, -size * 0.12));
}

// Fills area with cream, then lays translucent bands of colour, each one cell wide and two cells
// apart, first upright and then across. Where two bands cross, the colour builds up twice, which
// gives the darker squares. The clip confines everything to clip.
void gingham(QPainter& p, const QPainterPath& clip, const QRectF& area, qreal cell, const QColor& colour)
{
    p.save();
    p.setClipPath(clip);
    p.fillRect(area, QColor(0xfb, 0xf6, 0xee));
    p.setPen(Qt::NoPen);
    const QColor band = alpha(colour, 110);
    for (qreal x = area.left(); x < area.right(); x += 2 * cell) {
        p.fillRect(QRectF(x, area.top(), cell, area.height()), band);
    }
    for (qreal y = area.top(); y < area.bottom(); y += 2 * cell) {
        p.fillRect(QRectF(area.left(), y, area.width(), cell), band);
    }
    p.restore();
}

}  // namespace

// Computes every pixel directly, with no painter. Every pixel is written opaque through qRgb, so
// the premultiplied format needs no extra care.
QImage drawBackground()
{
    const int w = 1600, h = 1200;
    QImage image = canvas(w, h, Qt::black);
    const QColor glow(0x48, 0x2d, 0x1e), deep(0x05, 0x03, 0x02);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // a warm glow behind the menu, fading to black
            const qreal dx = (x - 780) / 980.0, dy = (y - 500) / 820.0;
            const qreal d = std::sqrt(dx * dx + dy * dy);
            qreal light = std::pow(std::clamp(1.0 - d, 0.0, 1.0), 1.4);
            // the picture is drawn from its top left on black: meet it at the far edges
            light *= smoothstep(0, 220, w - 1 - x) * smoothstep(0, 220, h - 1 - y);
            // linen: threads three pixels wide, over and under
            const int cx = x / 3, cy = y / 3;
            // The image is split into 3 by 3 cells in a checkerboard: in one set of cells the
            // thread runs across, in the other it runs down. Noise varies slowly along a thread
            // and changes from one thread to the next. The middle pixel of the three is lifted and
            // the outer two are dimmed.
            const bool across = ((cx + cy) & 1) == 0;
            const qreal thread = across ? smoothNoise(x / 23.0, cy, 17) : smoothNoise(y / 23.0, cx, 29);
            const int inThread = across ? y % 3 : x % 3;
            const qreal weave = (thread - 0.5) * 0.16 + (inThread == 1 ? 0.05 : -0.04);
            // For light 0.5 and weave 0.05 the mix factor is 0.525, a little over halfway from the
            // near-black to the warm brown.
            const qreal t = std::clamp(light * (1.0 + weave), 0.0, 1.0);
            const QColor c = mix(deep, glow, t);
            line[x] = qRgb(c.red(), c.green(), c.blue());
        }
    }
    return image;
}

QImage drawMainMenu()
{
    const int w = 480, h = 420;
    QImage image = canvas(w, h);
    {
        QPainter p(&image);
        prepare(p);
        QRadialGradient paper(QPointF(250, 220), 340);
        paper.setColorAt(0, QColor(0xff, 0xf9, 0xec));
        paper.setColorAt(0.7, QColor(0xf6, 0xe8, 0xcc));
        paper.setColorAt(1, QColor(0xe6, 0xd0, 0xa8));
        p.fillRect(image.rect(), paper);
    }
    // Paper grain: noise at scale 28 shifts opaque pixels by up to 4 levels, after the first
    // painter has been finished by the closing brace above.
    texture(image, image.rect(), 28, 4, 101);

    QPainter p(&image);
    prepare(p);

    // frame: dark wood with a gilt inner line
    p.setBrush(Qt::NoBrush);
    // A 4-pixel pen centred 2 pixels in covers the outer 4 pixels of each edge. The gilt line at
    // 4.5 then sits on the pixel just inside.
    p.setPen(QPen(QColor(0x4b, 0x2a, 0x18), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(2, 2, w - 4, h - 4));
    p.setPen(QPen(ink::gold, 1));
    p.drawRect(QRectF(4.5, 4.5, w - 9, h - 9));

    // title
    const QRectF titleBox(250, 8, 222, 68);
    const QFont title = font(QStringLiteral("Times New Roman"), 56, true, true);
    // The blurred shadow of the title goes down first, offset 2 right and 3 down, and the
    // gradient-filled text is drawn over it.
    softTextShadow(p, title, titleBox, Qt::AlignCenter, QStringLiteral("Pottiva"), 2, 3, 3,
                   QColor(0x3a, 0x14, 0x08, 150));
    QLinearGradient tg(0, 18, 0, 70);
    tg.setColorAt(0, QColor(0xc8, 0x3e, 0x24));
    tg.setColorAt(1, QColor(0x86, 0x1e, 0x10));
    p.setFont(title);
    p.setPen(QPen(QBrush(tg), 1));
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Pottiva"));
    // flourish under it
    p.setPen(QPen(ink::gold, 1.2));
    p.drawLine(QPointF(286, 80.5), QPointF(353, 80.5));
    p.drawLine(QPointF(369, 80.5), QPointF(436, 80.5));
    QPainterPath diamond;
    diamond.moveTo(361, 76);
    diamond.lineTo(366, 80.5);
    diamond.lineTo(361, 85);
    diamond.lineTo(356, 80.5);
    diamond.closeSubpath();
    p.setBrush(ink::gold);
    p.drawPath(diamond);
    p.setFont(font(QStringLiteral("Times New Roman"), 15, false, true));
    p.setPen(QColor(0x6a, 0x46, 0x2c));
    p.drawText(QRectF(250, 86, 222, 20), Qt::AlignCenter, QStringLiteral("your digital cookbook"));

    // the still life in the middle: a copper pot on a checked cloth
    QPainterPath cloth;
    // The cloth's shadow, check and red outline are laid down before the pot, herbs and
    // vegetables, which are then painted in order, each over the one before.
    cloth.addEllipse(QPointF(246, 334), 118, 30);
    softShadow(p, cloth, 0, 3, 5, QColor(0x4a, 0x2a, 0x10, 90));
    gingham(p, cloth, QRectF(120, 300, 260, 70), 9, ink::tomato);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xa8, 0x3a, 0x28), 1));
    p.drawPath(cloth);

    drawSteam(p, QRectF(192, 112, 100, 78), QColor(0xa0, 0x88, 0x70, 150));
    drawPot(p, QRectF(146, 178, 196, 152), ink::copper);
    drawHerbs(p, QPointF(212, 352), 74, -8);
    drawTomato(p, QPointF(168, 340), 17);
    drawTomato(p, QPointF(196, 352), 11);
    drawGarlic(p, QPointF(318, 344), 11);
    drawCarrot(p, QPointF(268, 368), QPointF(330, 356), 12);

    // The clickable captions, exactly where the welcome screen lays its hot areas.
    struct Area {
        QRectF rect;
        const char* caption;
        Glyph glyph;
        QPointF at;
        qreal size;
    };
    // Caption rectangles are given in twips, while glyph centres and sizes are in pixels. For
    // Drinks, twipRect(2400, 480, 1215, 255) is (160, 32, 81, 17), and its 26-pixel glyph at (139,
    // 40.5) sits on the pill's vertical centre, just to its left.
    const Area areas[] = {
        {twipRect(240, 1200, 1695, 375), "What can I cook?", Glyph::Fridge, {72, 54}, 36},
        {twipRect(2400, 480, 1215, 255), "Drinks", Glyph::Cocktail, {139, 40.5}, 26},
        {twipRect(5280, 1680, 1815, 375), "Nutrition facts", Glyph::Apple, {412, 166}, 36},
        {twipRect(360, 3000, 1215, 375), "Search", Glyph::Magnifier, {64, 172}, 36},
        {twipRect(5520, 5040, 1335, 375), "Recipes", Glyph::OpenBook, {412, 306}, 36},
        {twipRect(120, 5640, 2775, 375), "Calorie calculator", Glyph::Flame, {100, 350}, 36},
    };
    for (const Area& a : areas) {
        // The glyph is drawn first, so a pill that reaches it is painted over its disc.
        decoratedGlyph(p, a.glyph, a.at, a.size);
        captionPill(p, a.rect, QString::fromUtf8(a.caption));
    }
    p.end();
    return image;
}

QImage drawDrinksPanel()
{
    const int w = 120, h = 360;
    QImage image = canvas(w, h);
    {
        QPainter p(&image);
        prepare(p);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(0x52, 0x1e, 0x30));
        g.setColorAt(1, QColor(0x1e, 0x0c, 0x16));
        p.fillRect(image.rect(), g);
        QRadialGradient spot(QPointF(60, 40), 260);
        spot.setColorAt(0, QColor(0xff, 0xd8, 0xa0, 60));
        spot.setColorAt(1, QColor(0xff, 0xd8, 0xa0, 0));
        p.fillRect(image.rect(), spot);
    }
    texture(image, image.rect(), 4, 3, 303, 1);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(alpha(ink::gold, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, w - 7, h - 7));

    const Glass glasses[] = {Glass::Cocktail, Glass::Wine, Glass::Highball};
    for (int i = 0; i < 3; ++i) {
        // Shelves start at y 14, 130 and 246, 116 pixels apart. Each glass is drawn last into a 64
        // by 96 box at x 28, over its shelf line and glow pool 92 pixels below the top.
        const qreal top = 14 + i * 116;
        // a glass shelf with its glint
        p.setPen(QPen(QColor(0xff, 0xe8, 0xc0, 70), 1));
        p.drawLine(QPointF(14, top + 92.5), QPointF(106, top + 92.5));
        QRadialGradient pool(QPointF(60, top + 92), 40, QPointF(60, top + 92));
        pool.setColorAt(0, QColor(0xff, 0xe0, 0xb0, 60));
        pool.setColorAt(1, QColor(0xff, 0xe0, 0xb0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(pool);
        p.drawEllipse(QPointF(60, top + 92), 40, 6);
        drawGlass(p, glasses[i], QRectF(28, top, 64, 96), true);
    }
    // a few sparkles in the gaps beside the glasses
    p.setPen(Qt::NoPen);
    const QPointF sparkles[] = {{17, 40},  {102, 70},  {20, 150}, {99, 128},
                                {16, 232}, {104, 262}, {22, 300}, {100, 338}};
    for (int i = 0; i < int(std::size(sparkles)); ++i) {
        const QPointF c = sparkles[i];
        // Each sparkle's size is repeatable noise between 1.5 and 3.5. The four quadratic curves
        // share the centre as their control point, which pinches them into a four-armed star with
        // arms 2 s long.
        const qreal s = 1.5 + noise01(i, 2, 55) * 2;
        QPainterPath star;
        star.moveTo(c + QPointF(0, -s * 2));
        star.quadTo(c, c + QPointF(s * 2, 0));
        star.quadTo(c, c + QPointF(0, s * 2));
        star.quadTo(c, c + QPointF(-s * 2, 0));
        star.quadTo(c, c + QPointF(0, -s * 2));
        p.setBrush(QColor(0xff, 0xf0, 0xd0, 150));
        p.drawPath(star);
    }
    p.end();
    return image;
}

QImage drawSplash()
{
    const int w = 200, h = 150;
    QImage image = canvas(w, h);
    const QRectF inner(8, 8, w - 16, h - 16);
    {
        QPainter p(&image);
        prepare(p);
        // backsplash tiles in warm light
        QLinearGradient wall(0, inner.top(), 0, 110);
        wall.setColorAt(0, QColor(0xfc, 0xec, 0xd0));
        wall.setColorAt(1, QColor(0xf0, 0xcc, 0x9c));
        p.fillRect(inner, wall);
        p.setPen(QPen(QColor(0xff, 0xff, 0xff, 110), 1));
        // Tile rows come every 12 pixels while their top stays above the table: rows 0 to 8, with
        // lines at 8.5 to 104.5. Odd rows shift their joints by 12, so the 24-pixel tiles are
        // staggered.
        for (int row = 0; row * 12 + 8 < 110; ++row) {
            const qreal y = 8.5 + row * 12;
            p.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
            for (qreal x = inner.left() + (row % 2 ? 12 : 0); x < inner.right(); x += 24)
                p.drawLine(QPointF(x + 0.5, y), QPointF(x + 0.5, y + 12));
        }
        QRadialGradient window(QPointF(40, 20), 150);
        window.setColorAt(0, QColor(0xff, 0xff, 0xf0, 120));
        window.setColorAt(1, QColor(0xff, 0xff, 0xf0, 0));
        p.fillRect(inner, window);
        // table with a checked cloth
        QPainterPath table;
        // The table runs from y 108 down to the bottom edge of inner at 142.
        table.addRect(QRectF(inner.left(), 108, inner.width(), inner.bottom() - 108));
        gingham(p, table, QRectF(inner.left(), 108, inner.width(), inner.bottom() - 108), 7, ink::tomato);
        QLinearGradient edge(0, 108, 0, 114);
        edge.setColorAt(0, QColor(0x40, 0x20, 0x10, 70));
        edge.setColorAt(1, QColor(0x40, 0x20, 0x10, 0));
        p.fillRect(QRectF(inner.left(), 108, inner.width(), 6), edge);

        drawSteam(p, QRectF(78, 14, 48, 46), QColor(0xff, 0xff, 0xff, 220));
        drawPot(p, QRectF(48, 50, 108, 86), ink::tomato);
        drawHerbs(p, QPointF(20, 132), 44, -20);
        drawCarrot(p, QPointF(128, 138), QPointF(176, 124), 9);
        drawTomato(p, QPointF(158, 120), 10);
        drawGarlic(p, QPointF(36, 122), 7);
    }
    // The frame is the full image minus the opening, a ring 8 pixels wide, painted after the
    // scene.
    QPainter p(&image);
    prepare(p);
    // a wooden frame with a gilt slip
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, w, h));
    QPainterPath opening;
    opening.addRect(inner);
    frame = frame.subtracted(opening);
    QLinearGradient wood(0, 0, w, h);
    wood.setColorAt(0, QColor(0xa0, 0x6a, 0x3a));
    wood.setColorAt(0.5, QColor(0x7a, 0x48, 0x22));
    wood.setColorAt(1, QColor(0x4a, 0x28, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawPath(frame);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd8, 0xa0, 0x68), 1));
    // Light edges on the top and left and dark ones on the bottom and right give a raised bevel.
    p.drawLine(QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, h - 0.5));
    p.setPen(QPen(QColor(0x2a, 0x14, 0x06), 1));
    p.drawLine(QPointF(0.5, h - 0.5), QPointF(w - 0.5, h - 0.5));
    p.drawLine(QPointF(w - 0.5, 0.5), QPointF(w - 0.5, h - 0.5));
    p.setPen(QPen(ink::gold, 1.5));
    p.drawRect(inner.adjusted(-1, -1, 1, 1));
    QPainterPath innerShadow;
    // A band reaching 4 pixels outside the opening casts a shadow offset 1 right and 1 down.
    // Clipping to inner keeps only the blurred part that spills into the picture, which darkens
    // its top and left edges most.
    innerShadow.addRect(inner.adjusted(-4, -4, 4, 4));
    innerShadow = innerShadow.subtracted(opening);
    p.save();
    p.setClipRect(inner);
    softShadow(p, innerShadow, 1, 1, 3, QColor(0x20, 0x10, 0x04, 150));
    p.restore();
    p.end();
    return image;
}

QImage drawBanner()
{
    const int w = 1024, h = 17;
    QImage image = canvas(w, h);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xcc, 0x64, 0x3a));
    g.setColorAt(0.45, QColor(0xa8, 0x40, 0x24));
    g.setColorAt(1, QColor(0x74, 0x26, 0x14));
    p.fillRect(image.rect(), g);
    // the ends are a touch darker so the centred address stands out
    QLinearGradient ends(0, 0, w, 0);
    ends.setColorAt(0, QColor(0x20, 0x08, 0x00, 90));
    ends.setColorAt(0.25, QColor(0x20, 0x08, 0x00, 0));
    ends.setColorAt(0.75, QColor(0x20, 0x08, 0x00, 0));
    ends.setColorAt(1, QColor(0x20, 0x08, 0x00, 90));
    p.fillRect(image.rect(), ends);
    // One-pixel highlight lines at rows 0 and 2 and a dark line at row 16 edge the 17-pixel strip.
    p.setPen(QPen(QColor(0xf0, 0xa0, 0x74), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    p.setPen(QPen(QColor(0xe8, 0xb8, 0x5c, 120), 1));
    p.drawLine(QPointF(0, 2.5), QPointF(w, 2.5));
    p.setPen(QPen(QColor(0x3a, 0x10, 0x06), 1));
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    p.end();
    return image;
}

}  // namespace art
