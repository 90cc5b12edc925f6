#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {
namespace {

constexpr qreal twips(int value)
{
    return value / 15.0;
}

// Tooled leather of the book's cover, filling the whole picture.
void leather(QImage& image)
{
    {
        QPainter p(&image);
        prepare(p);
        QLinearGradient g(0, 0, 0, image.height());
        g.setColorAt(0, QColor(0x74, 0x2c, 0x1c));
        g.setColorAt(1, QColor(0x42, 0x16, 0x0e));
        p.fillRect(image.rect(), g);
        QRadialGradient sheen(QPointF(image.width() * 0.3, image.height() * 0.1), image.width() * 0.8);
        sheen.setColorAt(0, QColor(0xff, 0xc8, 0x90, 40));
        sheen.setColorAt(1, QColor(0xff, 0xc8, 0x90, 0));
        p.fillRect(image.rect(), sheen);
    }
    texture(image, image.rect(), 2.5, 7, 71, 2);
    texture(image, image.rect(), 40, 6, 73, 2);
    QPainter p(&image);
    prepare(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe0, 0xb4, 0x60, 170), 1));
    p.drawRoundedRect(QRectF(3.5, 3.5, image.width() - 7, image.height() - 7), 3, 3);
    p.setPen(QPen(QColor(0xe0, 0xb4, 0x60, 80), 1));
    p.drawRoundedRect(QRectF(6.5, 6.5, image.width() - 13, image.height() - 13), 2, 2);
}

struct Spread {
    QRectF block;  // outer edges of both pages
    qreal spine;  // x of the fold
    qreal bulge;  // how far the page tops rise away from the fold
};

QPainterPath pagePath(const Spread& s, bool left)
{
    const qreal outer = left ? s.block.left() : s.block.right();
    const qreal mid = (outer + s.spine) / 2;
    QPainterPath page;
    page.moveTo(outer, s.block.top() + s.bulge);
    page.quadTo(mid, s.block.top() - s.bulge * 0.6, s.spine, s.block.top() + s.bulge * 1.6);
    page.lineTo(s.spine, s.block.bottom() - s.bulge * 0.4);
    page.quadTo(mid, s.block.bottom() - s.bulge * 1.4, outer, s.block.bottom());
    page.closeSubpath();
    return page;
}

// Two cream pages with a soft fold, the stacked edges of the pages beneath,
// and a little fibre in the paper.
void pages(QImage& image, const Spread& s)
{
    QPainter p(&image);
    prepare(p);
    QPainterPath both = pagePath(s, true).united(pagePath(s, false));
    softShadow(p, both, 0, 3, 5, QColor(0x10, 0x04, 0x00, 170));
    // edges of the pages underneath
    for (int i = 3; i >= 1; --i) {
        QTransform t;
        const qreal spread = 1.0 + i * 0.0035;
        t.translate(s.spine, s.block.center().y());
        t.scale(spread, 1);
        t.translate(-s.spine, -s.block.center().y() - i * 1.2);
        p.setPen(QPen(QColor(0xb8, 0xa0, 0x7c), 0.8));
        p.setBrush(QColor(0xec, 0xe0, 0xc4));
        p.drawPath(t.map(both).translated(0, i * 2.4));
    }
    for (bool left : {true, false}) {
        const QPainterPath page = pagePath(s, left);
        const qreal outer = left ? s.block.left() : s.block.right();
        QLinearGradient g(outer, 0, s.spine, 0);
        g.setColorAt(0, QColor(0xec, 0xdf, 0xc2));
        g.setColorAt(0.06, QColor(0xfb, 0xf4, 0xe4));
        g.setColorAt(0.9, QColor(0xf8, 0xf0, 0xdc));
        g.setColorAt(1, QColor(0xe0, 0xcf, 0xac));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(page);
    }
    p.end();
    texture(image, both.boundingRect().toAlignedRect(), 9, 3, 211, 2);
    QPainter q(&image);
    prepare(q);
    q.setClipPath(both);
    // shade of the fold, light enough to read names across it
    QLinearGradient fold(s.spine - 16, 0, s.spine + 16, 0);
    fold.setColorAt(0, QColor(0x6a, 0x4a, 0x24, 0));
    fold.setColorAt(0.47, QColor(0x6a, 0x4a, 0x24, 45));
    fold.setColorAt(0.5, QColor(0x6a, 0x4a, 0x24, 70));
    fold.setColorAt(0.53, QColor(0x6a, 0x4a, 0x24, 45));
    fold.setColorAt(1, QColor(0x6a, 0x4a, 0x24, 0));
    q.fillRect(QRectF(s.spine - 16, s.block.top() - 10, 32, s.block.height() + 20), fold);
    q.setClipping(false);
    q.setPen(QPen(QColor(0x8a, 0x6a, 0x44), 1));
    q.setBrush(Qt::NoBrush);
    q.drawPath(both);
}

// A small printed vine: a curl with leaves either side of a dot.
void vine(QPainter& p, QPointF centre, qreal half, const QColor& colour)
{
    p.save();
    prepare(p);
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath curl(centre + QPointF(side * 4, 0));
        curl.cubicTo(centre + QPointF(side * half * 0.4, -5), centre + QPointF(side * half * 0.7, 5),
                     centre + QPointF(side * half, 0));
        p.drawPath(curl);
        for (qreal t : {0.35, 0.7}) {
            const QPointF at = centre + QPointF(side * half * t, t < 0.5 ? -2.5 : 2);
            p.save();
            p.translate(at);
            p.rotate(side * (t < 0.5 ? -30 : 30));
            p.setBrush(alpha(colour, 170));
            p.drawEllipse(QPointF(side * 2.5, 0), 3, 1.4);
            p.restore();
        }
    }
    p.setBrush(colour);
    p.drawEllipse(centre, 2, 2);
    p.restore();
}

// A frame printed on the page around a white box that the window lays on top.
void printedFrame(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.save();
    prepare(p);
    QPainterPath inset;
    inset.addRoundedRect(box, 3, 3);
    softShadow(p, inset, 0, 1, 2, QColor(0x5a, 0x3a, 0x16, 80));
    p.setBrush(QColor(0xff, 0xfd, 0xf8));
    p.setPen(QPen(colour, 1.2));
    p.drawPath(inset);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(colour, 110), 0.8));
    p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 5, 5);
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(corner, 2, 2);
    }
    p.restore();
}

void ribbon(QPainter& p, qreal x, qreal top, qreal bottom, qreal width)
{
    QPainterPath band;
    band.moveTo(x - width / 2, top);
    band.lineTo(x + width / 2, top);
    band.lineTo(x + width / 2, bottom);
    band.lineTo(x, bottom - width * 0.6);
    band.lineTo(x - width / 2, bottom);
    band.closeSubpath();
    softShadow(p, band, 1.5, 2, 2, QColor(0x30, 0x10, 0x04, 120));
    QLinearGradient g(x - width / 2, 0, x + width / 2, 0);
    g.setColorAt(0, QColor(0x8a, 0x12, 0x18));
    g.setColorAt(0.4, QColor(0xd8, 0x3a, 0x3a));
    g.setColorAt(1, QColor(0x7a, 0x0c, 0x12));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x5a, 0x06, 0x0a), 0.8));
    p.drawPath(band);
}

}  // namespace

QImage drawRecipeListBook()
{
    // 9135 twips wide: three columns of names at 500, 3500 and 6500 twips.
    const int w = 609, h = 400;
    QImage image = canvas(w, h);
    leather(image);
    const Spread spread{QRectF(12, 67, w - 24, 324), w / 2.0, 2.5};
    pages(image, spread);

    QPainter p(&image);
    prepare(p);
    // a gilt medallion in the gap between "Upload" and "Type of dish"
    const QPointF medallion((twips(4080 + 1215) + twips(6240)) / 2, 36);
    QPainterPath disc;
    disc.addEllipse(medallion, 22, 22);
    softShadow(p, disc, 1, 2, 3, QColor(0x10, 0x02, 0x00, 160));
    QRadialGradient gilt(medallion - QPointF(7, 8), 30);
    gilt.setColorAt(0, QColor(0xff, 0xe8, 0xa8));
    gilt.setColorAt(0.5, QColor(0xd8, 0xa4, 0x48));
    gilt.setColorAt(1, QColor(0x8a, 0x5a, 0x18));
    p.setBrush(gilt);
    p.setPen(QPen(QColor(0x5a, 0x34, 0x08), 1));
    p.drawPath(disc);
    p.setBrush(QColor(0xfb, 0xf2, 0xdc));
    p.drawEllipse(medallion, 17, 17);
    drawGlyph(p, Glyph::Pot, QRectF(medallion.x() - 14, medallion.y() - 15, 28, 28));

    // vines at the foot of each page, below the lower rule the window draws at 5520 twips
    const QColor printInk(0xa0, 0x6a, 0x3a);
    vine(p, QPointF(w * 0.25 + 3, 380), 34, printInk);
    vine(p, QPointF(w * 0.75 - 3, 380), 34, printInk);
    p.end();
    return image;
}

QImage drawRecipeBook()
{
    const int w = 580, h = 340;
    QImage image = canvas(w, h);
    leather(image);
    // the fold lies between the ingredient panel (ends at 3675 twips) and the method box (4740)
    const Spread spread{QRectF(9, 8, w - 18, 325), 290, 2.0};
    pages(image, spread);

    QPainter p(&image);
    prepare(p);
    const QColor printInk(0xa8, 0x5a, 0x30);
    // white panels the window lays its ingredients and method into
    printedFrame(p, QRectF(twips(420), twips(1800), twips(3255), twips(2835)).adjusted(-3, -3, 3, 3), printInk);
    printedFrame(p, QRectF(twips(4740), twips(360), twips(3495), twips(4155)).adjusted(-3, -3, 3, 3), printInk);

    // ornaments above the title and at the feet of the pages
    p.setPen(QPen(alpha(printInk, 200), 1));
    const qreal titleCentre = twips(300 + 3555 / 2);
    p.drawLine(QPointF(titleCentre - 70, 16.5), QPointF(titleCentre - 8, 16.5));
    p.drawLine(QPointF(titleCentre + 8, 16.5), QPointF(titleCentre + 70, 16.5));
    p.setBrush(alpha(printInk, 220));
    p.setPen(Qt::NoPen);
    QPainterPath diamond;
    diamond.moveTo(titleCentre, 12.5);
    diamond.lineTo(titleCentre + 4, 16.5);
    diamond.lineTo(titleCentre, 20.5);
    diamond.lineTo(titleCentre - 4, 16.5);
    diamond.closeSubpath();
    p.drawPath(diamond);
    vine(p, QPointF(titleCentre, 322), 30, printInk);
    vine(p, QPointF(twips(4740 + 3495 / 2), 319), 40, printInk);

    ribbon(p, spread.spine, 0, 78, 11);
    p.end();
    return image;
}

}  // namespace art
