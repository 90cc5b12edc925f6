/*
 * Draws text on a QPrinter through a QPainter, laid out in lines that go down the page. print adds
 * runs to m_line, each with the font of that moment and any pending tab column. newLine breaks
 * those runs into page-wide rows with rowsOf and draws each row with putRow, which moves down by
 * the row's tallest line spacing and turns the page when a row would pass the bottom of a page
 * that already holds something. endDocument prints an unended line and ends the painter once, and
 * the destructor calls it if nobody did. m_ok holds whether the painter began and ended, and
 * putRow draws nothing while it is false.
 */
#include "planning/qttextprinter.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>

namespace pottiva {

namespace {

bool AllSpaces(const QString& text)
{
    // An empty run also passes, because all_of over nothing is true, and it then measures as an
    // indent of zero.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

}  // namespace

QtTextPrinter::QtTextPrinter(QPrinter* printer)
    : m_printer(printer), m_fontName(QString::fromUtf8(kStartFontName.data(), kStartFontName.size())),
      m_size(kStartFontSize)
{
    // When begin fails, m_ok stays false and m_page stays empty; calls are still taken, but putRow
    // draws nothing.
    m_ok = m_painter.begin(printer);
    if (m_ok)
        m_page = QRectF(0, 0, printer->width(), printer->height());
}

QtTextPrinter::~QtTextPrinter()
{
    // endDocument is guarded by m_ended, so a document ended by its user is not ended twice.
    if (!m_ended)
        endDocument();
}

void QtTextPrinter::setFontName(std::string_view name)
{
    m_fontName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void QtTextPrinter::setFontSize(double points)
{
    m_size = points;
}

void QtTextPrinter::setBold(bool on)
{
    m_bold = on;
}

void QtTextPrinter::setItalic(bool on)
{
    m_italic = on;
}

QFont QtTextPrinter::currentFont() const
{
    QFont f(m_fontName);
    // A size of zero or less keeps the QFont's default point size.
    if (m_size > 0)
        f.setPointSizeF(m_size);
    f.setBold(m_bold);
    f.setItalic(m_italic);
    return f;
}

void QtTextPrinter::print(std::string_view utf8)
{
    if (m_ended)
        return;
    // The run keeps a copy of the font as it is now, so later font changes do not touch it; its x
    // is set later by rowsOf.
    m_line.push_back({currentFont(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), 0, m_tab});
    m_tab = -1;
}

void QtTextPrinter::tabTo(double points)
{
    // Points are 1/72 inch, turned into printer dots: 144 points at 600 dpi gives 144 * 600 / 72 =
    // 1200.
    m_tab = points * m_printer->resolution() / 72.0;
}

void QtTextPrinter::newLine()
{
    if (m_ended)
        return;
    // rowsOf always returns at least one row, so a line with no text still moves down by one line
    // of the current font.
    for (const Row& row : rowsOf(m_line))
        putRow(row);
    m_line.clear();
    m_tab = -1;
}

void QtTextPrinter::endDocument()
{
    if (m_ended)
        return;
    if (!m_line.empty())
        newLine();
    m_ended = true;
    // m_ok stays true only when the painter both began and ended.
    if (m_painter.isActive())
        m_ok = m_painter.end() && m_ok;
}

// Lays the runs of one line out in rows as wide as the page. A row that
// continues a wrapped line starts where the text after the line's margin
// started.
std::vector<QtTextPrinter::Row> QtTextPrinter::rowsOf(const std::vector<Run>& runs) const
{
    // One empty row to start with, so a line without runs still gives one row.
    std::vector<Row> rows(1);
    const qreal width = m_page.width();
    qreal indent = 0;
    // A line that opens with a run of spaces has its wrapped rows start under the text after those
    // spaces, unless the spaces take more than half the page.
    if (!runs.empty() && AllSpaces(runs.front().text)) {
        indent = QFontMetricsF(runs.front().font, m_printer).horizontalAdvance(runs.front().text);
        if (indent > width / 2)
            indent = 0;
    }
    qreal x = 0;
    for (const Run& run : runs) {
        const QFontMetricsF fm(run.font, m_printer);
        // A column at or beyond the page width is ignored; x only moves right, so text already
        // past the column is not overdrawn.
        if (run.tab >= 0 && run.tab < width) {
            // Rows that continue the text after a column start at it too.
            x = std::max(x, run.tab);
            indent = run.tab;
        }
        QString rest = run.text;
        while (!rest.isEmpty()) {
            const qreal advance = fm.horizontalAdvance(rest);
            if (x + advance <= width) {
                rows.back().push_back({run.font, rest, x});
                x += advance;
                break;
            }
            // The longest start of the rest that fits, broken after its last
            // space when it has one.
            qsizetype low = 0;
            qsizetype high = rest.size();
            // Binary search for the longest prefix that fits; mid rounds up so low always moves
            // and the loop ends, e.g. low 0, high 5 tries 3 first.
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (x + fm.horizontalAdvance(rest.left(mid)) <= width)
                    low = mid;
                else
                    high = mid - 1;
            }
            qsizetype take = low;
            if (take > 0 && take < rest.size()) {
                // The search starts at the last character that fits, and the break keeps the space
                // on this row.
                const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), take - 1);
                if (space >= 0)
                    take = space + 1;
            }
            // Nothing fits after text already on the row: the same rest is tried again on a new
            // row that starts at the indent.
            if (take == 0 && x > indent) {
                rows.emplace_back();
                x = indent;
                continue;
            }
            // At least one character per row, even when none fits at the indent, so the loop
            // always shrinks the rest.
            take = std::max<qsizetype>(take, 1);
            rows.back().push_back({run.font, rest.left(take), x});
            rest.remove(0, take);
            rows.emplace_back();
            x = indent;
        }
    }
    // A cut that used up the whole rest leaves an empty row behind; the first row is kept even
    // when empty.
    if (rows.size() > 1 && rows.back().empty())
        rows.pop_back();
    return rows;
}

void QtTextPrinter::putRow(const Row& row)
{
    if (!m_ok)
        return;
    qreal height = 0;
    qreal ascent = 0;
    if (row.empty()) {
        // An empty row is as high as the font in force when the line ended.
        height = QFontMetricsF(currentFont(), m_printer).lineSpacing();
    } else {
        for (const Run& r : row) {
            const QFontMetricsF fm(r.font, m_printer);
            height = std::max(height, fm.lineSpacing());
            ascent = std::max(ascent, fm.ascent());
        }
    }
    // A new page only when this one holds something, so a row taller than the page is drawn on a
    // fresh page instead of turning pages for ever.
    if (m_pageUsed && m_y + height > m_page.height()) {
        m_printer->newPage();
        ++m_pages;
        m_y = 0;
        m_pageUsed = false;
    }
    for (const Run& r : row) {
        m_painter.setFont(r.font);
        // All runs share one baseline, at the row's largest ascent below its top.
        m_painter.drawText(QPointF(m_page.left() + r.x, m_page.top() + m_y + ascent), r.text);
    }
    m_y += height;
    m_pageUsed = true;
}

}  // namespace pottiva
