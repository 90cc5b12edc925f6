#pragma once

// The HTML parser of the web page import (gumbo), for the import's own
// sources only: nothing outside src/exchange sees a gumbo type.

#include <gumbo.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pottiva::webhtml {

// What one reading of a page may spend. A page can keep an HTML parser busy
// for minutes (thousands of nested elements, each later tag searching all of
// them), so past its time the reading stops wherever it is, inside the
// parser or not, and the page is refused. Time runs from construction, on
// the constructing thread, which must do all the reading.
class ReadLimit {
public:
    explicit ReadLimit(std::chrono::milliseconds time);
    ~ReadLimit();
    ReadLimit(const ReadLimit&) = delete;
    ReadLimit& operator=(const ReadLimit&) = delete;

    bool passed() const;
    // Text taken out of the page counts against an allowance, so that nested
    // elements whose texts hold each other cannot fill the memory; false once
    // it is spent.
    bool spend(std::size_t bytes);

    // For the signal handler.
    volatile std::sig_atomic_t expired = 0;
    int id = 0;

private:
    std::chrono::steady_clock::time_point m_deadline;
    std::size_t m_textLeft;
    void* m_timer = nullptr;
    bool m_armed = false;
};

// A parsed document. Its memory is held by the document alone and let go
// at once, so that a parse can be left half-way and a deep tree is never
// walked to free it.
class Document {
public:
    // Nothing when the limit passed or the page needed more memory than any
    // page may. A fragment is parsed as the inside of a <div>.
    static std::unique_ptr<Document> parse(std::string_view utf8, ReadLimit& limit, bool fragment = false);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The document node, or for a fragment the element that holds it.
    const GumboNode* root() const;

    struct Arena;

private:
    Document();
    std::unique_ptr<Arena> m_arena;
    GumboOutput* m_output = nullptr;
    bool m_fragment = false;
};

bool IsElement(const GumboNode* node);
GumboTag TagOf(const GumboNode* node);
// The attribute's value; empty when the element has none.
std::string_view Attribute(const GumboNode* node, const char* name);
bool HasAttribute(const GumboNode* node, const char* name);
const GumboVector* ChildrenOf(const GumboNode* node);

// The text under `node` in lines as a browser lays it out: block elements
// and <br> start a new line, table cells are set apart by a space, scripts
// and styles show nothing. With `newlinesBreak` a line break in the text
// starts a new line too (text written as text, not as HTML). Each line is
// collapsed (CollapseWhiteSpace); empty lines are left out.
std::vector<std::string> TextLines(const GumboNode* node, bool newlinesBreak, ReadLimit& limit);

// The lines of a text that may hold markup and character references, as a
// JSON-LD value often does: tags are taken apart, references decoded, line
// breaks kept. With two `rounds`, a line that still holds a reference or a
// tag after the first is read once more, for the pages that encode their
// values twice ("&amp;#39;", "&lt;p&gt;").
std::vector<std::string> MarkupLines(std::string_view utf8, ReadLimit& limit, int rounds);

}  // namespace pottiva::webhtml
