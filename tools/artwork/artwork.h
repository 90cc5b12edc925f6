#pragma once

// Every picture that the program loads from its folder, and the drawing
// routines behind them.

#include "gifwriter.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace art {

enum class FileKind { Gif, Bmp };

struct Picture {
    QString file;
    QSize size;
    FileKind kind;
    GifOptions gif;
    std::function<QImage()> draw;
};

// In the order they are written.
const std::vector<Picture>& pictures();

// The program's icon for the desktop's menus and task bars, at the sizes of
// the hicolor icon theme: the pot of the About window, drawn at each size.
const std::vector<int>& desktopIconSizes();
QImage drawDesktopIcon(int size);

// Whole pictures (scenes.cpp, books.cpp).
QImage drawBackground();  // the welcome screen's backdrop
QImage drawMainMenu();  // the welcome screen's menu with its six clickable captions
QImage drawDrinksPanel();  // the strip at the left of the drinks window
QImage drawSplash();  // the splash window's framed picture
QImage drawBanner();  // the toolbar strip of the main frame
QImage drawRecipeListBook();  // the recipe list's open book
QImage drawRecipeBook();  // the recipe view's open book

// Small pictures (icons.cpp). Each is designed on a 32-unit square and scaled.
enum class Glyph {
    RecipeCard,
    NewRecipe,
    EditRecipe,
    Pencil,
    Trash,
    Magnifier,
    Upload,
    Download,
    Books,
    Calendar,
    Speech,
    Floppy,
    Tags,
    Help,
    Printer,
    Picture,
    Html,
    Fridge,
    Cocktail,
    Apple,
    OpenBook,
    Flame,
    Pot,
    DropCard,
    NoDropCard,
};
void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& box);
QImage glyphPicture(Glyph glyph, int size);

// Drink glasses (glasses.cpp), designed on a 64×96 box.
enum class Glass {
    Unknown,
    Beer,
    Brandy,
    Champagne,
    Cocktail,
    Coffeecup,
    Collins,
    Cordial,
    Highball,
    Oldfashioned,
    Pousse,
    Punch,
    Shot,
    Sour,
    Wine,
};
// onDark draws the glass for a dark background (lighter outlines, no floor shadow).
void drawGlass(QPainter& painter, Glass glass, const QRectF& box, bool onDark);
QImage glassPicture(Glass glass);

// Kitchen still-life pieces shared by the larger scenes (motifs.cpp).
// The pot is designed on a 200×160 box: body, lid, handles and its shadow.
void drawPot(QPainter& painter, const QRectF& box, const QColor& body);
void drawSteam(QPainter& painter, const QRectF& box, const QColor& colour);
void drawTomato(QPainter& painter, const QPointF& centre, qreal radius);
void drawCarrot(QPainter& painter, const QPointF& tip, const QPointF& top, qreal width);
void drawHerbs(QPainter& painter, const QPointF& base, qreal length, qreal angleDegrees);
void drawGarlic(QPainter& painter, const QPointF& centre, qreal radius);

}  // namespace art
