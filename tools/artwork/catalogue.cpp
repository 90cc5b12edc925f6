/*
 * Lists every picture the artwork tool produces, one entry per output file: a file name, a pixel
 * size, a file format, GIF options and a function that draws the picture. Icons are square GIFs
 * whose transparent edges are blended onto the colour they will sit on: light grey for buttons,
 * dark grey for the side bar. Glass pictures are 64×96 BMPs drawn by glassPicture. The desktop
 * icon comes at several sizes and reuses the pot glyph.
 */
#include "artwork.h"

namespace art {
namespace {

// Icons are shown on light buttons, the side bar is dark grey.
const QColor buttonFace(0xef, 0xef, 0xef);
const QColor sideBar(0x40, 0x40, 0x40);

// Pixels less than half covered become transparent. Soft edges are blended onto the matte, so each
// icon passes the colour of the surface it is shown on to avoid a halo.
GifOptions cutOut(const QColor& matte)
{
    GifOptions o;
    o.transparent = true;
    o.matte = matte;
    return o;
}

// The lambda captures glyph and size by value, so drawing is deferred until the entry's function
// is called, and each icon is a size×size GIF.
Picture icon(const char* file, int size, Glyph glyph, const QColor& matte)
{
    return {QString::fromLatin1(file), QSize(size, size), FileKind::Gif, cutOut(matte),
            [glyph, size] { return glyphPicture(glyph, size); }};
}

// Always 64×96, the grid drawGlass works in. Default-constructed options leave transparency off.
Picture glass(const char* file, Glass kind)
{
    return {QString::fromLatin1(file), QSize(64, 96), FileKind::Bmp, {}, [kind] { return glassPicture(kind); }};
}

}  // namespace

const std::vector<Picture>& pictures()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid afterwards. Entries keep the order written here.
    static const std::vector<Picture> all = {
        {QStringLiteral("bak.gif"), QSize(1600, 1200), FileKind::Gif, {}, drawBackground},
        {QStringLiteral("pottiva1.gif"), QSize(480, 420), FileKind::Gif, {}, drawMainMenu},
        {QStringLiteral("pottiva3.gif"), QSize(120, 360), FileKind::Gif, {}, drawDrinksPanel},
        {QStringLiteral("recept.gif"), QSize(609, 400), FileKind::Gif, {}, drawRecipeListBook},
        {QStringLiteral("boken.gif"), QSize(580, 340), FileKind::Gif, {}, drawRecipeBook},
        {QStringLiteral("banner.gif"), QSize(1024, 17), FileKind::Gif, {}, drawBanner},
        {QStringLiteral("splash.gif"), QSize(200, 150), FileKind::Gif, {}, drawSplash},
        icon("icon.gif", 32, Glyph::Pot, QColor(0x50, 0x50, 0x50)),
        icon("side0.gif", 32, Glyph::Books, sideBar),
        icon("side1.gif", 32, Glyph::Calendar, sideBar),
        icon("side2.gif", 32, Glyph::Download, sideBar),
        icon("side3.gif", 32, Glyph::Speech, sideBar),
        icon("side4.gif", 32, Glyph::Floppy, sideBar),
        icon("drag.gif", 32, Glyph::RecipeCard, QColor(0x60, 0x60, 0x60)),
        icon("drop.gif", 32, Glyph::DropCard, QColor(0x60, 0x60, 0x60)),
        icon("nodrop.gif", 32, Glyph::NoDropCard, QColor(0x60, 0x60, 0x60)),
        icon("rl_new.gif", 32, Glyph::NewRecipe, buttonFace),
        icon("rl_edit.gif", 32, Glyph::EditRecipe, buttonFace),
        icon("rl_delete.gif", 32, Glyph::Trash, buttonFace),
        icon("rl_upload.gif", 32, Glyph::Upload, buttonFace),
        icon("rl_types.gif", 32, Glyph::Tags, buttonFace),
        icon("rl_help.gif", 32, Glyph::Help, buttonFace),
        icon("tb_print.gif", 24, Glyph::Printer, buttonFace),
        icon("tb_edit.gif", 24, Glyph::Pencil, buttonFace),
        icon("tb_search.gif", 24, Glyph::Magnifier, buttonFace),
        icon("tb_picture.gif", 24, Glyph::Picture, buttonFace),
        icon("tb_delete.gif", 24, Glyph::Trash, buttonFace),
        icon("tb_upload.gif", 24, Glyph::Upload, buttonFace),
        icon("tb_html.gif", 24, Glyph::Html, buttonFace),
        glass("inget.bmp", Glass::Unknown),
        glass("Beer.bmp", Glass::Beer),
        glass("Brandy.bmp", Glass::Brandy),
        glass("Champ.bmp", Glass::Champagne),
        glass("Cocktail.bmp", Glass::Cocktail),
        glass("Coffecup.bmp", Glass::Coffeecup),
        glass("Collins.bmp", Glass::Collins),
        glass("Cordial.bmp", Glass::Cordial),
        glass("Highball.bmp", Glass::Highball),
        glass("Oldfash.bmp", Glass::Oldfashioned),
        glass("Pousse.bmp", Glass::Pousse),
        glass("Punch.bmp", Glass::Punch),
        glass("Shot.bmp", Glass::Shot),
        glass("Sour.bmp", Glass::Sour),
        glass("Wine.bmp", Glass::Wine),
    };
    return all;
}

// Each size gets its own rendering from drawDesktopIcon rather than a scaled copy of one image.
const std::vector<int>& desktopIconSizes()
{
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

// Uses the same Pot glyph as icon.gif, drawn directly at the requested size.
QImage drawDesktopIcon(int size)
{
    return glyphPicture(Glyph::Pot, size);
}

}  // namespace art
