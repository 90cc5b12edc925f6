#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pottiva {

// A printer used as a text device: text is printed in runs on the current
// line, each run in the font set at that moment, and a new line starts below
// the current one. The printouts are written against this, so they can be
// checked without paper and printed on whatever the windows choose.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;

    virtual void setFontName(std::string_view name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    // UTF-8 text after what the current line holds, without ending it.
    virtual void print(std::string_view utf8) = 0;
    // The next text of the line starts `points` from the left edge of the
    // printed area, or right after what the line holds when that reaches
    // further: a column that lines up texts of several lines, whatever the
    // widths of the texts before it.
    virtual void tabTo(double points) = 0;
    // Ends the current line. A line without text is as high as the current
    // font's lines.
    virtual void newLine() = 0;
    // Releases the document to the printer. A line that was not ended is
    // printed too.
    virtual void endDocument() = 0;
};

// The font every document starts in.
inline constexpr std::string_view kStartFontName = "Arial";
inline constexpr double kStartFontSize = 10;

struct PrintedRun {
    std::string text;  // UTF-8
    std::string font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    double tab = -1;  // the column it starts at (see tabTo), or none

    bool operator==(const PrintedRun&) const = default;
};

struct PrintedLine {
    std::vector<PrintedRun> runs;
    // The font in force when the line ended: the height of an empty line.
    std::string font;
    double size = 0;

    // The texts of the runs, one that starts at a column after a tab.
    std::string text() const;
};

// Keeps what was printed, line by line, for tests and for the command line.
class RecordingPrinter final : public TextPrinter {
public:
    void setFontName(std::string_view name) override { m_font = name; }
    void setFontSize(double points) override { m_size = points; }
    void setBold(bool on) override { m_bold = on; }
    void setItalic(bool on) override { m_italic = on; }
    void print(std::string_view utf8) override;
    void tabTo(double points) override { m_tab = points; }
    void newLine() override;
    void endDocument() override;

    const std::vector<PrintedLine>& lines() const { return m_lines; }
    // The text of every line.
    std::vector<std::string> texts() const;
    int documentsEnded() const { return m_documents; }

private:
    std::string m_font{kStartFontName};
    double m_size = kStartFontSize;
    bool m_bold = false;
    bool m_italic = false;
    double m_tab = -1;
    PrintedLine m_open;
    std::vector<PrintedLine> m_lines;
    int m_documents = 0;
};

}  // namespace pottiva
