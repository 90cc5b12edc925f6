/*
 * Parses HTML with gumbo, where every byte the parser allocates comes from an arena owned by the
 * Document, and walks the result into text lines. A ReadLimit arms a POSIX timer that sends a
 * real-time signal to its own thread. When that signal arrives, or the allocator finds the
 * deadline or the byte cap passed, the parse is abandoned by siglongjmp back into RunParser, and
 * the arena's destructor later frees whatever gumbo had built. The handler holds the jump back
 * while Allocate or Deallocate is splicing the ring. TextLines and MarkupLines charge each line
 * they produce to the limit's text allowance.
 */
#include "exchange/webhtml.h"

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include <unistd.h>

#include "exchange/webtext.h"

namespace pottiva::webhtml {

using Clock = std::chrono::steady_clock;

// Every block of the parser's memory carries its links, so that the whole
// arena goes in one sweep.
struct Block {
    Block* prev;
    Block* next;
    // The size gumbo asked for, without the header; it is what `bytes` is charged and later
    // refunded.
    std::size_t size;
};
// The pointer handed to gumbo lies just past this header, so the header is padded to keep malloc's
// alignment; the assert checks both the fit and that alignment.
constexpr std::size_t kHeader = 32;
static_assert(sizeof(Block) <= kHeader && kHeader % alignof(std::max_align_t) == 0);

// A page of the size we read needs a few hundred megabytes at the most.
constexpr std::size_t kMaxParserBytes = std::size_t(768) << 20;
// What the text taken out of one page may come to.
constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;

struct Document::Arena {
    // A sentinel: an empty arena's ring points at itself, and new blocks are spliced in right
    // after it.
    Block ring{&ring, &ring, 0};
    std::size_t bytes = 0;
    // Counts allocations so that the clock is read only on every 64th.
    std::size_t calls = 0;
    // Set by Document::parse before the parser starts; Allocate dereferences it.
    ReadLimit* limit = nullptr;
    // Filled by sigsetjmp in RunParser; LeaveParser jumps back to it.
    sigjmp_buf jump;
    // The signal handler must not leave while malloc() holds its lock.
    volatile std::sig_atomic_t inAllocator = 0;
    // Set by the handler when the timer fired inside Enter/Leave; Leave makes the jump once the
    // ring is whole again.
    volatile std::sig_atomic_t pending = 0;

    ~Arena()
    {
        // Walking the ring frees every block gumbo still holds, whether the parse finished or was
        // left half-way.
        for (Block* b = ring.next; b != &ring;) {
            Block* next = b->next;
            std::free(b);
            b = next;
        }
    }
};

namespace {

// The read limit and the parse running on this thread, for the handler.
thread_local ReadLimit* tLimit = nullptr;
// Non-null only while gumbo runs inside RunParser, so a signal outside a parse just marks the
// limit expired.
thread_local Document::Arena* tArena = nullptr;

// A real-time signal nobody else in the program uses.
int TimerSignal()
{
    return SIGRTMIN + 3;
}

[[noreturn]] void LeaveParser(Document::Arena& arena)
{
    // Cleared before the jump, so a later signal cannot jump into a frame that has already
    // returned.
    tArena = nullptr;
    siglongjmp(arena.jump, 1);
}

void OnTimer(int, siginfo_t* info, void*)
{
    ReadLimit* limit = tLimit;
    // A signal of an earlier limit that was still on its way means nothing.
    if (limit == nullptr || info == nullptr || info->si_value.sival_int != limit->id)
        return;
    limit->expired = 1;
    Document::Arena* arena = tArena;
    if (arena == nullptr)
        return;
    // Inside Allocate or Deallocate the ring may be half spliced, so the jump waits for Leave.
    if (arena->inAllocator != 0) {
        arena->pending = 1;
        return;
    }
    LeaveParser(*arena);
}

void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction sa = {};
        sa.sa_sigaction = &OnTimer;
        // SA_RESTART lets system calls that the signal interrupts resume instead of failing.
        sa.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&sa.sa_mask);
        sigaction(TimerSignal(), &sa, nullptr);
    });
}

void Enter(Document::Arena& a)
{
    a.inAllocator = 1;
    // The fence keeps the compiler from moving ring updates above the flag write.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void Leave(Document::Arena& a)
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
    a.inAllocator = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // Checked only after the flag is cleared, so a signal that arrived during the splice is acted
    // on now.
    if (a.pending != 0)
        LeaveParser(a);
}

void* Allocate(void* userdata, std::size_t size)
{
    auto& a = *static_cast<Document::Arena*>(userdata);
    Enter(a);
    Block* b = nullptr;
    // The clock as well as the signal: a system without the timer still stops.
    const bool over = size > kMaxParserBytes - a.bytes || (++a.calls % 64 == 0 && a.limit->passed());
    if (!over)
        b = static_cast<Block*>(std::malloc(kHeader + size));
    if (b != nullptr) {
        b->size = size;
        b->prev = &a.ring;
        b->next = a.ring.next;
        a.ring.next->prev = b;
        a.ring.next = b;
        a.bytes += size;
    }
    Leave(a);
    // Over the cap, past the deadline or out of memory: gumbo is never handed a null pointer, the
    // parse is left instead.
    if (b == nullptr)
        LeaveParser(a);
    return reinterpret_cast<char*>(b) + kHeader;
}

void Deallocate(void* userdata, void* p)
{
    if (p == nullptr)
        return;
    auto& a = *static_cast<Document::Arena*>(userdata);
    Enter(a);
    // Steps back over the header to the block that Allocate spliced in.
    auto* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
    b->prev->next = b->next;
    b->next->prev = b->prev;
    a.bytes -= b->size;
    std::free(b);
    Leave(a);
}

// Kept apart so that nothing of the caller lives between the jump's two ends.
[[gnu::noinline]] GumboOutput* RunParser(const GumboOptions* options, const char* text, std::size_t size,
                                         Document::Arena* arena)
{
    // A savemask of 1 restores the signal mask on the jump, so the timer signal, blocked while its
    // handler runs, is unblocked again.
    if (sigsetjmp(arena->jump, 1) != 0)
        return nullptr;
    tArena = arena;
    GumboOutput* out = gumbo_parse_with_options(options, text, size);
    tArena = nullptr;
    return out;
}

bool IsBlock(GumboTag tag)
{
    // Starting or ending any of these ends the current line in TextLines.
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_XMP: return true;
    default: return false;
    }
}

bool ShowsNothing(GumboTag tag)
{
    // Their content never reaches the text.
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES: return true;
    default: return false;
    }
}

// Whether decoded text still reads as encoded: a reference ("&#39;") or a
// tag ("<p>", "</b>", "<!--"), not a "<" of comparison ("<3 cm").
bool StillMarkup(std::string_view text)
{
    // The last character is never tested, so a trailing "&" or "<" is not markup; "5 & 6" is not
    // markup either, since a space follows the "&".
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const char next = text[i + 1];
        if (c == '&' && next != ' ')
            return true;
        if (c == '<' && (next == '/' || next == '!' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')))
            return true;
    }
    return false;
}

}  // namespace

ReadLimit::ReadLimit(std::chrono::milliseconds time) : m_deadline(Clock::now() + time), m_textLeft(kMaxTextBytes)
{
    // Each limit gets a fresh id, so the handler ignores a signal from an earlier timer.
    static std::atomic<int> ids{0};
    id = ++ids;
    // Points at the newest limit on this thread; the destructor clears it only while it still
    // points here.
    tLimit = this;
    InstallHandler();
    sigevent ev = {};
    // SIGEV_THREAD_ID aims the signal at the constructing thread, where the reading runs.
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = TimerSignal();
    ev.sigev_value.sival_int = id;
    ev._sigev_un._tid = ::gettid();
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0)
        return;  // the allocator's look at the clock still stops the parser
    m_timer = timer;
    m_armed = true;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
    itimerspec when = {};
    // 2500 ms gives 2 seconds and 500000000 nanoseconds.
    when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    // An all-zero it_value would disarm the timer, so a zero time becomes 1 ns and expires at
    // once.
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
        when.it_value.tv_nsec = 1;
    timer_settime(timer, 0, &when, nullptr);
}

ReadLimit::~ReadLimit()
{
    if (m_armed)
        timer_delete(static_cast<timer_t>(m_timer));
    if (tLimit == this)
        tLimit = nullptr;
}

bool ReadLimit::passed() const
{
    // Either the signal or the clock; the clock alone serves when no timer could be created.
    return expired != 0 || Clock::now() >= m_deadline;
}

bool ReadLimit::spend(std::size_t bytes)
{
    if (bytes > m_textLeft) {
        // Zeroed, so every later call fails too: with 10 bytes left, spending 20 returns false and
        // leaves 0.
        m_textLeft = 0;
        return false;
    }
    m_textLeft -= bytes;
    return true;
}

Document::Document() : m_arena(std::make_unique<Arena>()) { }

Document::~Document() = default;

std::unique_ptr<Document> Document::parse(std::string_view utf8, ReadLimit& limit, bool fragment)
{
    // A limit that has already passed refuses the page without starting the parser.
    if (limit.passed())
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Document> doc(new Document);
    doc->m_arena->limit = &limit;
    doc->m_fragment = fragment;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Allocate;
    options.deallocator = &Deallocate;
    // Allocate and Deallocate cast this back to the arena.
    options.userdata = doc->m_arena.get();
    // Each recorded error keeps a copy of the open elements: on a deeply
    // nested page that alone is quadratic memory.
    options.max_errors = 0;
    if (fragment) {
        options.fragment_context = GUMBO_TAG_DIV;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    }
    doc->m_output = RunParser(&options, utf8.data(), utf8.size(), doc->m_arena.get());
    // Null after the jump out of the parser.
    if (doc->m_output == nullptr)
        return nullptr;
    return doc;
}

const GumboNode* Document::root() const
{
    return m_fragment ? m_output->root : m_output->document;
}

bool IsElement(const GumboNode* node)
{
    // Template nodes carry the same element payload.
    return node != nullptr && (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE);
}

GumboTag TagOf(const GumboNode* node)
{
    return IsElement(node) ? node->v.element.tag : GUMBO_TAG_UNKNOWN;
}

std::string_view Attribute(const GumboNode* node, const char* name)
{
    if (!IsElement(node))
        return {};
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a != nullptr && a->value != nullptr ? std::string_view(a->value) : std::string_view();
}

bool HasAttribute(const GumboNode* node, const char* name)
{
    return IsElement(node) && gumbo_get_attribute(&node->v.element.attributes, name) != nullptr;
}

const GumboVector* ChildrenOf(const GumboNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    if (IsElement(node))
        return &node->v.element.children;
    return nullptr;
}

std::vector<std::string> TextLines(const GumboNode* node, bool newlinesBreak, ReadLimit& limit)
{
    std::vector<std::string> lines;
    std::string line;
    bool spent = false;
    // Collapses and charges each line; once the allowance fails, `spent` stops the walk and the
    // line is dropped.
    auto flush = [&] {
        std::string collapsed = CollapseWhiteSpace(line);
        line.clear();
        if (collapsed.empty())
            return;
        if (!limit.spend(collapsed.size())) {
            spent = true;
            return;
        }
        lines.push_back(std::move(collapsed));
    };
    // An explicit stack rather than recursion, so a deep tree cannot exhaust the thread's stack;
    // each node with children is visited on entering and again after its children.
    struct Visit {
        const GumboNode* node;
        bool leaving;
    };
    std::vector<Visit> stack{{node, false}};
    std::size_t steps = 0;
    while (!stack.empty() && !spent) {
        // The clock is read only every 4096 nodes.
        if (++steps % 4096 == 0 && limit.passed())
            break;
        const Visit v = stack.back();
        stack.pop_back();
        const GumboNode* n = v.node;
        if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
            const std::string_view text(n->v.text.text);
            // Without newlinesBreak, breaks in the text stay in the line for CollapseWhiteSpace.
            if (!newlinesBreak) {
                line += text;
                continue;
            }
            for (const char c : text) {
                if (c == '\n' || c == '\r')
                    flush();
                else
                    line.push_back(c);
            }
            continue;
        }
        const GumboVector* children = ChildrenOf(n);
        // Comments and other nodes without children add nothing.
        if (children == nullptr)
            continue;
        const GumboTag tag = TagOf(n);
        if (v.leaving) {
            if (IsBlock(tag))
                flush();
            continue;
        }
        if (IsElement(n)) {
            if (ShowsNothing(tag))
                continue;
            if (tag == GUMBO_TAG_BR) {
                flush();
                continue;
            }
            if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH)
                line.push_back(' ');
            if (IsBlock(tag))
                flush();
        }
        // The leaving marker goes on first and the children in reverse, so the first child is
        // popped first and the marker comes after all of them.
        stack.push_back({n, true});
        for (unsigned i = children->length; i > 0; --i)
            stack.push_back({static_cast<const GumboNode*>(children->data[i - 1]), false});
    }
    // The last line is flushed unless the allowance ran out.
    if (!spent)
        flush();
    return lines;
}

std::vector<std::string> MarkupLines(std::string_view utf8, ReadLimit& limit, int rounds)
{
    // Without "<" or "&" there is nothing to parse.
    if (utf8.find_first_of("<&") == std::string_view::npos)
        return CollapsedLines(utf8);
    auto doc = Document::parse(utf8, limit, true);
    if (!doc)
        return {};
    std::vector<std::string> lines = TextLines(doc->root(), true, limit);
    if (rounds <= 1)
        return lines;
    std::vector<std::string> again;
    for (std::string& line : lines) {
        // Lines without markup are kept; the others are read again with one round fewer and their
        // lines put in their place, so "&amp;#39;" becomes "&#39;" after one round and an
        // apostrophe after two.
        if (!StillMarkup(line)) {
            again.push_back(std::move(line));
            continue;
        }
        for (std::string& l : MarkupLines(line, limit, rounds - 1))
            again.push_back(std::move(l));
    }
    return again;
}

}  // namespace pottiva::webhtml
