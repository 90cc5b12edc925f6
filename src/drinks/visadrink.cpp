/*
 * Shows one drink from the drink file as a formatted card that can be printed. The constructor
 * lays out a white "Please wait" box, a rich-text box placed just past the window's right edge,
 * the glass picture and two buttons, then calls buildCard, which reads the record and writes the
 * card into the text box's document. Only when that succeeds is the text box moved over the
 * waiting box; otherwise the waiting box stays and Print is disabled. print copies the card, or
 * its selection, into a separate document and prints that, optionally through a preview.
 */
#include "drinks/visadrink.h"

#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "drinks/drinkfile.h"
#include "drinks/drinkkit.h"

namespace pottiva {

namespace {

// The card area, and the window around it, in twips.
constexpr int kCardLeft = 120;
constexpr int kCardTop = 120;
// The card ends at 120 + 5040 = 5160, so the button row at 5280 leaves a 120 twip gap.
constexpr int kCardWidth = 7200;
constexpr int kCardHeight = 5040;
constexpr int kShowDrinkButtonTop = 5280;
// 120 + 7200 + 120: the card with an equal margin on each side.
constexpr int kShowDrinkWidth = 7440;
// The button top 5280 plus the button height 375 plus a 120 margin.
constexpr int kShowDrinkHeight = 5775;
// Every paragraph from the name on stands this far in from both sides.
constexpr int kIndent = 1500;

// Character format for the card text: Arial at `points`, bold or normal, in `colour`. buildCard
// calls it each time the cursor's format changes.
QTextCharFormat CardFont(double points, bool bold = false, const QColor& colour = Qt::black)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setForeground(colour);
    return f;
}

}  // namespace

VisaDrink::VisaDrink(AppContext& context, std::string name, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_name(std::move(name))
{
    // No minimise or maximise buttons.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("View drink recipe"));
    setProperty("centerAbove", 400);
    setFixedSize(Px(kShowDrinkWidth), Px(kShowDrinkHeight));

    m_wait = new QFrame(this);
    m_wait->setObjectName(QStringLiteral("Picture1"));
    m_wait->setGeometry(PxRect(kCardLeft, kCardTop, kCardWidth, kCardHeight));
    m_wait->setAutoFillBackground(true);
    QPalette white = m_wait->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_wait->setPalette(white);
    auto* wait = new QLabel(QStringLiteral("Please wait ..."), m_wait);
    wait->setObjectName(QStringLiteral("Label1"));
    wait->setAlignment(Qt::AlignCenter);
    wait->setGeometry(0, 0, m_wait->width(), m_wait->height());

    // Built out of sight and moved over the waiting box when complete.
    m_card = new QTextEdit(this);
    m_card->setObjectName(QStringLiteral("text1"));
    m_card->setAccessibleName(QStringLiteral("Drink recipe"));
    m_card->setAcceptRichText(true);
    m_card->setTabChangesFocus(true);
    // x = width() sets the box's left edge at the window's right edge, which hides it. This relies
    // on setFixedSize above having already run.
    m_card->setGeometry(width(), Px(kCardTop), Px(kCardWidth), Px(kCardHeight));
    QPalette base = m_card->palette();
    base.setColor(QPalette::Base, Qt::white);
    m_card->setPalette(base);

    m_glass = new QLabel(this);
    m_glass->setObjectName(QStringLiteral("image1"));
    m_glass->setToolTip(QStringLiteral("It is suggested that you should use this glass!"));
    m_glass->setAccessibleName(m_glass->toolTip());
    m_glass->setAutoFillBackground(true);
    m_glass->setPalette(white);
    m_glass->setAlignment(Qt::AlignCenter);
    // Pixel position: 8 px in from the card's left edge, with its bottom 106 - 98 = 8 px above the
    // card's bottom, so the picture sits in the card's lower-left corner.
    m_glass->setGeometry(Px(kCardLeft) + 8, Px(kCardTop + kCardHeight) - 106, 66, 98);
    // Hidden; its text only serves as the picture's accessible description.
    m_glassName = new QLabel(m_glass);
    m_glassName->setObjectName(QStringLiteral("Label3"));
    m_glassName->hide();

    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_print->setGeometry(PxRect(kCardLeft, kShowDrinkButtonTop, 1215, 375));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    // Left edge 120 + 7200 - 1215 = 6105, so the button's right edge meets the card's right edge
    // at 7320.
    m_close->setGeometry(PxRect(kCardLeft + kCardWidth - 1215, kShowDrinkButtonTop, 1215, 375));
    connect(m_print, &QPushButton::clicked, this, &VisaDrink::print);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    OnActivation(this);
    UseDialogKeys(this, m_close);
    // The card is built before the window is shown, so read errors go through ReportWhenShown.
    if (buildCard()) {
        m_card->move(PxPoint(kCardLeft, kCardTop));
        // The text box now covers the picture's position; raising keeps the picture above it.
        m_glass->raise();
        m_close->setFocus();
    } else {
        // The waiting box stays in view and the card is empty, so there is nothing to print.
        m_print->setEnabled(false);
        m_close->setFocus();
    }
}

// Reads the record named m_name. On a read error it reports and returns false without touching the
// card. Otherwise it writes the card and returns true, even for a damaged record.
bool VisaDrink::buildCard()
{
    auto record = ReadDrink(m_ctx.folder(), m_name);
    if (!record) {
        ReportWhenShown(m_ctx, this, FromMessage(record.error().message), QStringLiteral("Error"), true);
        return false;
    }
    const Drink& drink = record->drink;

    QTextDocument* doc = m_card->document();
    // The card is written fresh into an empty document.
    doc->clear();
    QTextCursor c(doc);
    c.setCharFormat(CardFont(10));
    // Four unindented empty paragraphs at the top. The indent set next applies to the current
    // block, and each later insertBlock copies that block's format, so every paragraph from the
    // name on keeps it.
    for (int i = 0; i < 4; ++i)
        c.insertBlock();
    QTextBlockFormat indent = c.blockFormat();
    indent.setLeftMargin(Px(kIndent));
    indent.setRightMargin(Px(kIndent));
    c.setBlockFormat(indent);

    // Name in 24 point navy blue.
    c.setCharFormat(CardFont(24, false, QColor(0, 0, 128)));
    c.insertText(FromFile(drink.name));
    // The first break ends the name paragraph; the second leaves one empty line.
    c.insertBlock();
    c.insertBlock();

    c.setCharFormat(CardFont(10, true));
    // Each ingredient ends with a break, so after the loop the cursor sits in an empty paragraph.
    for (const auto& line : drink.ingredients) {
        c.insertText(FromFile(line));
        c.insertBlock();
    }
    c.setCharFormat(CardFont(11));
    // Each instruction starts with a break. The empty paragraph left by the ingredient loop
    // becomes the gap. For example, ingredients "a", "b" and one instruction "c" give: a, b,
    // empty, c.
    for (const auto& line : drink.method) {
        c.insertBlock();
        c.insertText(FromFile(line));
    }
    // The first of the three breaks ends the last instruction, leaving two empty lines before the
    // footer.
    for (int i = 0; i < 3; ++i)
        c.insertBlock();
    c.setCharFormat(CardFont(8));
    c.insertText(QStringLiteral("Pottiva - your digital cookbook"));
    c.insertBlock();
    c.insertText(QStringLiteral("Please visit us at ")
                 + QString::fromStdString(m_ctx.state().settings.drinkCardAddress));

    // With no row for the glass, the picture stays empty.
    if (const auto row = GlassForView(drink.glass)) {
        const GlassType& glass = kGlassTypes[static_cast<std::size_t>(*row)];
        // viewName is converted with its explicit size, so it needs no terminator.
        m_glassName->setText(QString::fromLatin1(glass.viewName.data(), static_cast<qsizetype>(glass.viewName.size())));
        m_glass->setPixmap(drinkkit::GlassPicture(m_ctx, glass.picture));
        m_glass->setAccessibleDescription(m_glassName->text());
    }

    // The cursor moves to the start without a selection, so the card opens at its top.
    c.movePosition(QTextCursor::Start);
    m_card->setTextCursor(c);

    // A damaged record is still shown, with a report of what is wrong.
    if (record->damaged()) {
        ReportWhenShown(m_ctx, this,
                        QStringLiteral("The record of the drink \"%1\" in the drink file \"%2\" is damaged: %3. The "
                                       "card shows what the record holds; \"Edit\" in the drinks window and \"Ok\" "
                                       "write the record whole again.")
                            .arg(FromFile(drink.name), QString::fromLatin1(kDrinkFile.data()),
                                 FromMessage(DamageOf(*record))),
                        QStringLiteral("Error"), false);
    }
    return true;
}

void VisaDrink::print()
{
    // Captured before the printer dialog opens.
    const QTextCursor selected = m_card->textCursor();
    QPrinter printer;
    // A selection is offered as what to print, and printed unless the user
    // asks for everything.
    printer.setPrintRange(selected.hasSelection() ? QPrinter::Selection : QPrinter::AllPages);
    const Desktop::PrintChoice choice = m_ctx.desktop().printerDialog(this, &printer);
    if (choice == Desktop::PrintChoice::Cancel)
        return;

    // Builds a separate document, so the card itself is never changed. It can run once for the
    // preview and once more for printing.
    auto paint = [this, &selected](QPrinter* target) {
        QTextDocument out;
        QTextCursor c(&out);
        // Three empty paragraphs above the printed text.
        for (int i = 0; i < 3; ++i)
            c.insertBlock();
        // The selection is printed only when the user left the print range on Selection in the
        // dialog.
        if (selected.hasSelection() && target->printRange() == QPrinter::Selection) {
            // The selection's first paragraph joins the block it is inserted
            // into and takes that block's format: give it the card's own, or
            // it loses the indent the lines after it keep.
            c.setBlockFormat(m_card->document()->findBlock(selected.selectionStart()).blockFormat());
            c.insertFragment(selected.selection());
        } else
            c.insertFragment(QTextDocumentFragment(m_card->document()));
        // The page measured in the card's own units, so that indents and
        // fonts keep their size on paper and no page number is added.
        out.setPageSize(target->pageRect(QPrinter::Inch).size() * m_card->logicalDpiX());
        out.print(target);
    };
    // "Print preview" in the printer dialog shows the card first; only the
    // preview's own print button prints it then.
    if (choice == Desktop::PrintChoice::Preview && !m_ctx.desktop().printPreview(this, &printer, paint))
        return;
    // Reached after a plain print, or after the preview's print button.
    paint(&printer);
    // Checked only after painting, so a failure during printing is also reported.
    if (printer.printerState() == QPrinter::Error) {
        m_ctx.desktop().message(this, QStringLiteral("The drink card could not be printed."), QStringLiteral("Error"),
                                Desktop::Icon::Exclamation, true);
    }
}

}  // namespace pottiva
