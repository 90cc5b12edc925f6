/*
 * Keeps printed text as data instead of drawing it: print adds a run with the font settings and
 * pending tab to the open line, newLine stores that line with the font in force as its empty
 * height, and endDocument stores an unfinished line and counts the document.
 */
#include "planning/textprinter.h"

namespace pottiva {

std::string PrintedLine::text() const
{
    std::string out;
    for (const PrintedRun& r : runs) {
        // Runs "Salt" and "2 g", the second placed at a column, give "Salt\t2 g".
        if (r.tab >= 0)
            out += '\t';
        out += r.text;
    }
    return out;
}

void RecordingPrinter::print(std::string_view utf8)
{
    m_open.runs.push_back({std::string(utf8), m_font, m_size, m_bold, m_italic, m_tab});
    m_tab = -1;
}

void RecordingPrinter::newLine()
{
    m_open.font = m_font;
    m_open.size = m_size;
    m_lines.push_back(std::move(m_open));
    m_open = {};
    m_tab = -1;
}

void RecordingPrinter::endDocument()
{
    if (!m_open.runs.empty())
        newLine();
    ++m_documents;
}

std::vector<std::string> RecordingPrinter::texts() const
{
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (const PrintedLine& l : m_lines)
        out.push_back(l.text());
    return out;
}

}  // namespace pottiva
