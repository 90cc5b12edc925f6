/*
 * Builds and runs the nutrition index window: a font-size box, a find box with a Go button, a grid
 * of the table's records with names in the row headings, a name label, and a colour legend. The
 * constructor builds the controls, then fills the grid from the table read once into m_table, then
 * applies the default font size. find and showIngredient address rows of m_table by grid row
 * number. Choosing a row (a click on a cell or a heading, or Enter or Space) selects it and reads
 * that record afresh. Its pie chart is then painted onto the off-screen image m_surface, which
 * paintEvent copies onto the window. A resize grows the image and refits the grid.
 */
#include "nutrition/indx.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "app/controls.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "nutrition/indexgrid.h"

namespace pottiva {

namespace {

// Where the controls stand, in twips. The chart's place is the logic's:
// centred at (1380, 2850) with a radius of 1000, so the name above it, the
// legend below it and the grid to its right keep clear of it.
constexpr int kGridLeft = 3000;
constexpr int kGridTop = 480;
constexpr int kLegendTop = 4080;
// The vertical step between the legend's two rows.
constexpr int kLegendRow = 360;

}  // namespace

// Turns a slice's colour from PieColourOf into a QColor, for both the chart lines and the legend
// swatches.
QColor PieQColor(PieSlice slice)
{
    const PieColour c = PieColourOf(slice);
    return QColor(c.red, c.green, c.blue);
}

// Draws each chart line from the centre to its end point, with twips divided by kTwipsPerPixel to
// give pixels. save and restore leave the caller's painter state as it was.
void PaintPieChart(QPainter& painter, const PieChart& chart)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    pen.setWidth(kPieLineWidthPixels);
    pen.setCapStyle(Qt::RoundCap);
    const double px = kTwipsPerPixel;
    const QPointF centre(kPieCentreX / px, kPieCentreY / px);
    // `first` forces a pen for the first line. Without it, a first Water line would match the
    // starting value of `slice` and be drawn with the painter's default pen.
    bool first = true;
    PieSlice slice = PieSlice::Water;
    for (const PieLine& line : chart.lines) {
        // The pen is set again only when the slice changes from the line before.
        if (first || line.slice != slice) {
            first = false;
            slice = line.slice;
            pen.setColor(PieQColor(slice));
            painter.setPen(pen);
        }
        painter.drawLine(centre, QPointF(line.x / px, line.y / px));
    }
    painter.restore();
}

Indx::Indx(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Nutrition index"));
    setAutoFillBackground(true);
    // The wait cursor covers building the controls and reading the table, and is restored before
    // the focus is set.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    buildControls();
    loadTable();
    // This needs the ten columns that loadTable sets. loadTable sets them before it reads the
    // file, so they exist even when the read fails.
    applyFontSize(kIndexDefaultFontSize);
    QGuiApplication::restoreOverrideCursor();
    m_findText->setFocus();
}

Indx* Indx::open(AppContext& context)
{
    // Checked before show, so that only a newly made window gets its normal geometry; an open one
    // is only maximised again.
    const bool wasOpen = context.find<Indx>() != nullptr;
    Indx* w = context.show<Indx>();
    QMdiSubWindow* frame = FrameOf(w);
    QWidget* top = frame != nullptr ? static_cast<QWidget*>(frame) : w;
    if (!wasOpen) {
        // Its normal size, which it takes when it is restored: the screen
        // less a margin.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize s = screen != nullptr ? screen->size() : QSize(1024, 768);
        // The rectangle is worked out in twips. A screen of 15360 by 11520 twips gives left 50,
        // top (11520 − 10420) / 2 − 500 = 50, width 15260 and height 10420.
        const TwipRect r = IndexWindowRect(Tw(s.width()), Tw(s.height()));
        top->setGeometry(std::max(0, Px(r.left)), std::max(0, Px(r.top)), Px(r.width), Px(r.height));
    }
    // The window is maximised after its normal geometry is set, so restoring it returns to that
    // rectangle.
    top->showMaximized();
    return w;
}

void Indx::buildControls()
{
    auto* fontLabel = PlacedLabel(this, "Label1(0)", QStringLiteral("&Font:"), 120, 120, 600);
    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QStringLiteral("Combo1"));
    m_sizes->setGeometry(PxRect(720, 60, 855, 315));
    for (int size : kIndexFontSizes)
        m_sizes->addItem(QString::number(size), size);
    // Index 1 is size 8, the size the constructor applies. The handler is connected after this
    // line, so this change does not call applyFontSize.
    m_sizes->setCurrentIndex(1);
    fontLabel->setBuddy(m_sizes);
    // Each item's data holds the size as a number, so the handler does not parse the label.
    connect(m_sizes, &QComboBox::currentIndexChanged, this,
            [this](int index) { applyFontSize(m_sizes->itemData(index).toInt()); });

    auto* findLabel = PlacedLabel(this, "Label1(1)", QStringLiteral("Find:"), 1800, 120, 555);
    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("Text1"));
    m_findText->setGeometry(PxRect(2400, 60, 2295, 315));
    findLabel->setBuddy(m_findText);
    m_findText->installEventFilter(this);
    m_go = new QPushButton(QStringLiteral("Go"), this);
    m_go->setObjectName(QStringLiteral("Command1"));
    m_go->setGeometry(PxRect(4800, 45, 735, 345));
    connect(m_go, &QPushButton::clicked, this, &Indx::find);
    // Return moves the focus to the grid before the search, so the found row shows in the focused
    // grid.
    connect(m_findText, &QLineEdit::returnPressed, this, [this] {
        m_grid->setFocus();
        find();
    });

    PlacedLabel(this, "Label1(2)", QStringLiteral("(All data is given per 100 metric gram)"), 5760, 120, 4200);

    // The names stand in the fixed column (the row headings), so they stay
    // in sight while the values scroll sideways.
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setAccessibleName(QStringLiteral("Nutrition values per 100 gram"));
    m_grid->move(PxPoint(kGridLeft, kGridTop));
    // Cells cannot be edited; a selection is always one whole row.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Lets the rows be as short as applyFontSize asks at the smallest sizes.
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->installEventFilter(this);
    // A click on a cell and a click on a row's name heading both show that row.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { showIngredient(row); });
    connect(m_grid->verticalHeader(), &QHeaderView::sectionClicked, this, &Indx::showIngredient);

    m_name = new QLabel(QStringLiteral("(Click an ingredient)"), this);
    m_name->setObjectName(QStringLiteral("Label2"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setGeometry(PxRect(120, 1440, 2520, 375));

    // The legend, two by two below the chart.
    struct Swatch {
        const char* picture;
        const char* label;
        const char* text;
        PieSlice slice;
        int column;
        int row;
    };
    // Column 0 stands at 120 twips and column 1 at 1800; the rows are at 4080 and 4440. Each text
    // label sits 330 twips right of its swatch.
    const Swatch swatches[] = {
        {"Picture1", "Label1(6)", "Water", PieSlice::Water, 0, 0},
        {"Picture3", "Label1(4)", "Fat", PieSlice::Fat, 1, 0},
        {"Picture4", "Label1(3)", "Carb-hydrates", PieSlice::Carbohydrates, 0, 1},
        {"Picture2", "Label1(5)", "Protein", PieSlice::Protein, 1, 1},
    };
    for (const Swatch& s : swatches) {
        const int left = 120 + s.column * 1680;
        const int top = kLegendTop + s.row * kLegendRow;
        auto* box = new QLabel(this);
        box->setObjectName(QString::fromLatin1(s.picture));
        box->setGeometry(PxRect(left, top, 255, 255));
        box->setAutoFillBackground(true);
        box->setFrameShape(QFrame::Box);
        QPalette p = box->palette();
        // The swatch takes its colour from PieQColor, as the chart lines do.
        p.setColor(QPalette::Window, PieQColor(s.slice));
        box->setPalette(p);
        box->setAccessibleName(QString::fromLatin1(s.text));
        PlacedLabel(this, s.label, QString::fromLatin1(s.text), left + 330, top, 1320);
    }

    setTabOrder(m_sizes, m_findText);
    setTabOrder(m_findText, m_go);
    setTabOrder(m_go, m_grid);
}

void Indx::loadTable()
{
    QStringList headings;
    for (std::string_view h : kNutritionHeadings)
        headings.append(QString::fromLatin1(h.data(), static_cast<qsizetype>(h.size())));
    m_grid->setColumnCount(static_cast<int>(kNutritionValueCount));
    m_grid->setHorizontalHeaderLabels(headings);

    auto table = ReadNutritionTable(m_ctx.folder());
    if (!table) {
        // The window stays, with its headings, so the message has something
        // to stand over; nothing can be found or drawn.
        ReportWhenShown(m_ctx, this, FromMessage(table.error().message), QStringLiteral("Error"), false);
        return;
    }
    m_table = std::move(*table);
    m_grid->setRowCount(static_cast<int>(m_table.size()));
    for (std::size_t r = 0; r < m_table.size(); ++r) {
        const NutritionRecord& record = m_table[r];
        const int row = static_cast<int>(r);
        m_grid->setVerticalHeaderItem(row, new QTableWidgetItem(FromFile(record.name)));
        for (std::size_t c = 0; c < kNutritionValueCount; ++c) {
            // A last record cut short leaves its missing cells empty.
            auto* item = new QTableWidgetItem(c < record.values.size() ? FromFile(record.values[c]) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(row, static_cast<int>(c), item);
        }
    }
    // The first cell becomes current without being selected, so keyboard moves start at the top
    // and find has a place to return to.
    if (m_grid->rowCount() > 0)
        m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void Indx::applyFontSize(int size)
{
    QFont f = m_grid->font();
    f.setPointSize(size);
    m_grid->setFont(f);
    m_grid->horizontalHeader()->setFont(f);
    m_grid->verticalHeader()->setFont(f);
    // The name column follows the size: size 8 gives 8 × 276 = 2208 twips.
    m_grid->verticalHeader()->setFixedWidth(Px(IndexNameColumnWidth(size)));
    // A column is as wide as the size asks, and never narrower than its
    // heading: the desktop's faces are wider than the ones the widths were
    // made for.
    const QFontMetrics metrics(f);
    QStyleOptionHeader option;
    option.initFrom(m_grid->horizontalHeader());
    // This is the header margin on both sides of a heading. Each column is at least the width of
    // its heading text plus these margins plus two pixels.
    const int margins = 2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, m_grid->horizontalHeader());
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const QTableWidgetItem* heading = m_grid->horizontalHeaderItem(c);
        const int needed = heading != nullptr ? metrics.horizontalAdvance(heading->text()) + margins + 2 : 0;
        m_grid->setColumnWidth(c, std::max(Px(IndexValueColumnWidth(size)), needed));
    }
    // Rows follow the font, so a big size is not cut off.
    m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void Indx::layOutGrid()
{
    QMdiSubWindow* frame = FrameOf(this);
    const QSize outer = frame != nullptr ? frame->size() : size();
    // Uses the frame's outer size, as IndexGridSize expects. A frame of 15260 by 10420 twips with
    // the grid at 3000 gives a grid of 11910 by 9470.
    if (const auto grid = IndexGridSize(Tw(outer.width()), Tw(outer.height()), Tw(m_grid->x())))
        m_grid->resize(Px(grid->width), Px(grid->height));
}

void Indx::find()
{
    const QString text = m_findText->text();
    if (text.isEmpty())
        return;
    // Remembered so that a failed find can put the current cell back where it was.
    const QModelIndex remembered = m_grid->currentIndex();
    std::optional<std::size_t> row;
    // Text that no name can hold finds nothing.
    if (auto bytes = ToFile(text))
        row = FindIngredient(m_table, *bytes);
    QItemSelectionModel* selection = m_grid->selectionModel();
    if (!row) {
        m_ctx.desktop().message(this, FromMessage(std::string(kIngredientNotFound)), QString());
        // After the message, the earlier current cell is set again and scrolled into view, with
        // the selection unchanged.
        if (remembered.isValid()) {
            selection->setCurrentIndex(remembered, QItemSelectionModel::NoUpdate);
            m_grid->scrollTo(remembered);
        }
        return;
    }
    const QModelIndex at = m_grid->model()->index(static_cast<int>(*row), 0);
    // The found row is selected whole and scrolled to the top of the view.
    selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    m_grid->scrollTo(at, QAbstractItemView::PositionAtTop);
}

void Indx::showIngredient(int row)
{
    // Rejects -1 from currentRow when no row is current, and any row outside the table.
    if (row < 0 || row >= static_cast<int>(m_table.size()))
        return;
    const QModelIndex at = m_grid->model()->index(row, 0);
    QItemSelectionModel* selection = m_grid->selectionModel();
    selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const std::string& name = m_table[static_cast<std::size_t>(row)].name;
    m_name->setText(FromFile(name));

    // The chart reads the file afresh, as the table may have changed since
    // the grid was filled.
    auto record = ReadNutritionRecord(m_ctx.folder(), name);
    if (!record) {
        // On a read error the new row stays selected and the name label shows it, but the image
        // keeps the chart it had.
        ShowError(m_ctx, this, record.error());
        return;
    }
    const PieChart chart = PieChartOf(*record);
    // When every value is zero, a message shows and nothing is painted, so the image keeps its
    // last chart.
    if (chart.allZero) {
        m_ctx.desktop().message(this, FromMessage(PieAllZeroMessage(name)), QStringLiteral("Nutrition index"),
                                Desktop::Icon::Information);
        return;
    }
    // The image must be at least the window's size and at least 2400 by 3900 twips before anything
    // is painted on it.
    growSurface();
    QPainter painter(&m_surface);
    PaintPieChart(painter, chart);
    painter.end();
    // update only schedules paintEvent, which copies the image onto the window.
    update();
}

void Indx::growSurface()
{
    // The image only ever grows: a smaller window keeps the larger image, and with it the chart.
    const QSize wanted = m_surface.size().expandedTo(size()).expandedTo(QSize(Px(2400), Px(3900)));
    if (wanted == m_surface.size())
        return;
    QImage grown(wanted, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    // The old contents go to the top-left corner of the new transparent image, so the chart stays
    // in place.
    if (!m_surface.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(grown);
}

void Indx::paintEvent(QPaintEvent* event)
{
    // The base class fills the background first. The image goes over it at (0, 0), and its
    // transparent parts let the background show.
    QWidget::paintEvent(event);
    if (m_surface.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

void Indx::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Growing the image here means a later chart is never painted on an image smaller than the
    // window.
    growSurface();
    layOutGrid();
}

void Indx::closeEvent(QCloseEvent* event)
{
    // Back to its normal size first, so the frame does not keep the
    // maximised state for the windows that open after it.
    if (QMdiSubWindow* frame = FrameOf(this); frame != nullptr && frame->isMaximized())
        frame->showNormal();
    QWidget::closeEvent(event);
}

bool Indx::eventFilter(QObject* watched, QEvent* event)
{
    // selectAll is put off until the focus event has been handled, so a mouse click that gives the
    // focus does not undo the selection as it places the cursor.
    if (watched == m_findText && event->type() == QEvent::FocusIn) {
        // Whichever way the box gets the focus, typing replaces the last find.
        QTimer::singleShot(0, m_findText, [box = m_findText] { box->selectAll(); });
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Enter or Space on a row is the click of the keyboard.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys without modifiers count, apart from the keypad flag that Enter on the number
        // pad carries. Returning true stops the grid from also handling the key.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
                showIngredient(m_grid->currentRow());
                return true;
            }
        }
    }
    // Every other event goes on to the base class as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pottiva
