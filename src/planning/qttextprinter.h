#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

#include "planning/textprinter.h"

class QPrinter;

namespace pottiva {

// The text device on a real printer (or a PDF file, or a preview): lines go
// down the page and a line that does not fit below the last one starts the
// next page. A line wider than the page continues on the next line, broken
// after a space where there is one, so nothing is cut off at any edge.
class QtTextPrinter final : public TextPrinter {
public:
    // Begins the document on `printer`, which must outlive this.
    explicit QtTextPrinter(QPrinter* printer);
    ~QtTextPrinter() override;
    QtTextPrinter(const QtTextPrinter&) = delete;
    QtTextPrinter& operator=(const QtTextPrinter&) = delete;

    void setFontName(std::string_view name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void print(std::string_view utf8) override;
    void tabTo(double points) override;
    void newLine() override;
    void endDocument() override;

    // False when the printer did not take the document: it could not be
    // begun or finished.
    bool ok() const { return m_ok; }
    int pages() const { return m_pages; }

private:
    struct Run {
        QFont font;
        QString text;
        qreal x = 0;
        qreal tab = -1;  // the column it starts at, in the printer's units
    };
    using Row = std::vector<Run>;

    QFont currentFont() const;
    std::vector<Row> rowsOf(const std::vector<Run>& runs) const;
    void putRow(const Row& row);

    QPrinter* m_printer;
    QPainter m_painter;
    bool m_ok = false;
    bool m_ended = false;
    QString m_fontName;
    double m_size;
    bool m_bold = false;
    bool m_italic = false;
    qreal m_tab = -1;  // for the next run
    std::vector<Run> m_line;  // the runs of the line not yet ended
    QRectF m_page;  // the printable area in the painter's units
    qreal m_y = 0;
    bool m_pageUsed = false;
    int m_pages = 1;
};

}  // namespace pottiva
