#include "exchange/mealmasterparts.h"

#include <cfloat>
#include <charconv>
#include <cstdio>

#include "data/asciichars.h"
#include "data/leadingnumber.h"
#include "data/recipebook.h"

namespace pottiva {

namespace {

// A Meal-Master header must come this early for the file to count as one.
constexpr std::size_t kHeaderWithin = 64 * 1024;

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool ContainsMealMaster(std::string_view s)
{
    constexpr std::string_view kWord = "meal-master";
    if (s.size() < kWord.size())
        return false;
    for (std::size_t i = 0; i + kWord.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < kWord.size() && (s[i + k] | 0x20) == kWord[k])
            ++k;
        if (k == kWord.size())
            return true;
    }
    return false;
}

// "---------- Recipe via Meal-Master (tm) v8.05", "MMMMM----- Recipe via
// Meal-Master", "----- Now You're Cooking! [Meal-Master Export Format]",
// "-----Meal-Master" and the like: the line that opens a recipe.
bool IsHeader(std::string_view line)
{
    const std::string_view s = TrimStart(line, Blanks::SpaceTab);
    return (StartsWith(s, "-----") || StartsWith(s, "MMMMM")) && ContainsMealMaster(s);
}

bool IsMmmmmHeader(std::string_view line)
{
    return StartsWith(TrimStart(line, Blanks::SpaceTab), "MMMMM");
}

// A rule of hyphens, such as the 77 that older versions close a recipe with.
bool IsHyphenRule(std::string_view trimmed)
{
    return trimmed.size() >= 5 && trimmed.find_first_not_of('-') == std::string_view::npos;
}

// "Categories: Soups", "Servings: 4": a line of the heading above the ingredients.
bool IsLabelLine(std::string_view trimmed)
{
    if (trimmed.empty() || !((trimmed[0] | 0x20) >= 'a' && (trimmed[0] | 0x20) <= 'z'))
        return false;
    for (std::size_t i = 1; i < trimmed.size() && i < 24; ++i) {
        const char c = trimmed[i];
        if (c == ':')
            return true;
        if (!(((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == ' ' || c == '-' || c == '/'))
            return false;
    }
    return false;
}

// The text after a label, trimmed, or nothing when the line lacks the label.
// The label's own character after the colon, normally a space, is part of
// the trimming rather than dropped, so "Title:Soup" keeps its first letter.
bool TextAfter(std::string_view line, std::string_view label, std::string_view& text)
{
    const std::size_t at = line.find(label);
    if (at == std::string_view::npos)
        return false;
    text = Trim(line.substr(at + label.size()), Blanks::Space);
    return true;
}

bool YieldText(std::string_view line, std::string_view& text)
{
    return TextAfter(line, "Yield:", text) || TextAfter(line, "Servings:", text);
}

bool HasHighBytes(std::string_view s)
{
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if ((word & 0x8080808080808080ULL) != 0)
            return true;
    }
    for (; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return true;
    }
    return false;
}

// The first character that is not a blank, or 0.
char Lead(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return c;
    }
    return 0;
}

// Meal-Master lays an ingredient out in fixed fields: the amount right-aligned
// in the first 7 columns, a blank, the unit in 2, a blank, then the text. A
// recipe with many ingredients gets a second column of the same fields.
constexpr std::size_t kAmountWidth = 7;

constexpr std::size_t kUnitAt = 8;

constexpr std::size_t kTextAt = 11;

// Where the second column's fields start: one blank after 40 columns, as
// Meal-Master writes it, or straight after them, as some exporters do.
constexpr std::size_t kSecondColumns[] = {41, 40};

// A line shorter than this cannot hold a second column's text.
constexpr std::size_t kSecondColumnText = 40 + kTextAt;

bool AllBlank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

bool HasTab(std::string_view s)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        const std::uint64_t tabs = word ^ (kOnes * '\t');
        if (((tabs - kOnes) & ~tabs & kHighs) != 0)
            return true;
    }
    for (; i < s.size(); ++i) {
        if (s[i] == '\t')
            return true;
    }
    return false;
}

// The line with its tabs widened to stops of 8, which is how the columns
// were lined up on screen.
std::string_view Widened(std::string_view line, std::string& scratch)
{
    if (std::memchr(line.data(), '\t', line.size()) == nullptr)
        return line;
    scratch.clear();
    for (const char c : line) {
        if (c == '\t')
            scratch.append(8 - scratch.size() % 8, ' ');
        else
            scratch.push_back(c);
    }
    return scratch;
}

// Where the second column of a widened ingredient line begins, or npos when
// the line has none. The first column's text may run on into the blanks in
// front of the second amount; it then ends where that amount begins.
std::size_t SecondColumn(std::string_view line)
{
    for (const std::size_t at : kSecondColumns) {
        const std::size_t amountEnd = at + kAmountWidth;
        if (line.size() <= at + kTextAt || IsBlank(line[at + kTextAt]) || line[amountEnd] != ' '
            || line[at + kTextAt - 1] != ' ')
            continue;
        if (line[amountEnd - 1] == ' ') {
            // No amount: nothing of the first column may reach into the field.
            if (AllBlank(line.substr(at - 1, kAmountWidth + 1)))
                return at;
            continue;
        }
        // "1", "1/2", "1 1/2", ".5": digits and fractions ending in the
        // field's last column, with two blanks at least before them.
        std::size_t from = amountEnd;
        while (from > at) {
            const char c = line[from - 1];
            if (IsDigit(c) || c == '/' || c == '.' || c == '-'
                || (c == ' ' && IsDigit(line[from - 2]) && IsDigit(line[from])))
                --from;
            else
                break;
        }
        if (!(IsDigit(line[from]) || line[from] == '.') || line[from - 1] != ' ' || line[from - 2] != ' ')
            continue;
        return AllBlank(line.substr(at, from - at)) ? at : from;
    }
    return std::string_view::npos;
}

// Whether a widened line is laid out in the ingredient fields: an amount
// (digits and fractions, right-aligned) or nothing in the first 7 columns, a
// unit of letters or nothing, and the text in its place. Directions are
// written from the margin or a little in from it, so no line of them is.
bool InIngredientColumns(std::string_view wide)
{
    if (wide.size() <= kTextAt || IsBlank(wide[kTextAt]) || wide[kAmountWidth] != ' ' || wide[kTextAt - 1] != ' ')
        return false;
    for (std::size_t i = 0; i < kAmountWidth; ++i) {
        const char c = wide[i];
        if (!(IsDigit(c) || c == ' ' || c == '/' || c == '.' || c == '-'))
            return false;
    }
    if (wide[kAmountWidth - 1] == ' ' && !AllBlank(wide.substr(0, kAmountWidth)))
        return false;
    for (std::size_t i = kUnitAt; i < kTextAt - 1; ++i) {
        const char c = static_cast<char>(wide[i] | 0x20);
        if (wide[i] != ' ' && !(c >= 'a' && c <= 'z'))
            return false;
    }
    return true;
}

// The name of a heading over a group of ingredients: "MMMMM-----SAUCE-----",
// "-----Sauce-----" or "-----Sauce=====" gives "Sauce". A rule of hyphens and
// the closing "MMMMM" have no name.
bool HeadingName(std::string_view trimmed, std::string_view& name)
{
    std::string_view s = Trim(trimmed, Blanks::SpaceTab);
    if (StartsWith(s, "MMMMM"))
        s.remove_prefix(5);
    const std::size_t first = s.find_first_not_of('-');
    const std::size_t last = s.find_last_not_of("-=");
    if (first == std::string_view::npos || last == std::string_view::npos || first < 3 || s.size() - last < 4
        || last < first)
        return false;
    name = Trim(s.substr(first, last - first + 1), Blanks::SpaceTab);
    return !name.empty();
}

// The text a continuation adds to the ingredient before it: a column whose
// amount and unit are blank and whose text starts with "-". A rule of
// hyphens continues nothing.
bool ContinuationText(std::string_view column, std::string_view& text)
{
    const std::size_t at = column.find_first_not_of(' ');
    if (at == std::string_view::npos || at < kUnitAt + 2 || column[at] != '-')
        return false;
    const std::string_view rest = Trim(column.substr(at), Blanks::SpaceTab);
    if (rest.find_first_not_of('-') == std::string_view::npos)
        return false;
    text = Trim(rest.substr(1), Blanks::SpaceTab);
    return true;
}

}  // namespace

std::string MealMasterServings(std::string_view yieldText)
{
    // General number format: up to 15 significant digits, no trailing
    // zeros, the system's decimal separator.
    const double value = LeadingNumber(yieldText).toDouble();
    char number[64];
    if (value < 1e15 && value == static_cast<double>(static_cast<std::uint64_t>(value))) {
        const auto [end, ec] = std::to_chars(number, number + sizeof number, static_cast<std::uint64_t>(value));
        (void)ec;
        *end = '\0';
    } else {
        std::snprintf(number, sizeof number, "%.15G", value);
    }
    return " " + std::string(number) + " ";
}

// A header line must open the file. Blank lines and a few lines of
// other text before it are passed over: archives often begin so.
Result<void> MealMasterImport::State::findHeader()
{
    std::size_t before = 0;
    for (;;) {
        std::string_view line;
        const auto got = lines.next(line);
        if (got == ChunkedLines::Got::Failed) {
            lines.close();
            return FileError(lines.failure());
        }
        if (got == ChunkedLines::Got::End)
            break;
        if (IsHeader(line)) {
            mmmmm = IsMmmmmHeader(line);
            opened = true;
            return {};
        }
        std::string_view titleText;
        if (TextAfter(line, "Title:", titleText))
            break;  // a recipe without a header: not Meal-Master
        before += line.size() + 1;
        if (before > kHeaderWithin)
            break;
    }
    lines.close();
    return Refused(std::string(kNotMealMaster));
}

bool MealMasterImport::State::isEnd(std::string_view line, char lead) const
{
    // Only the frame's own end line ends a recipe: "MMMMM" is text in
    // a recipe framed by hyphens, and "-----" in one framed by M's.
    return mmmmm ? lead == 'M' && Trim(line, Blanks::Space) == "MMMMM" : lead == '-' && line == "-----";
}

void MealMasterImport::State::start(std::string_view titleText)
{
    title.assign(titleText);
    servings = MealMasterServings({});
    categories.clear();
    held.clear();
    high = HasHighBytes(title);
    column.clear();
    pending.clear();
    pendingHeading = false;
    continuable = false;
    rearranged = {};
    inRecord = false;
    phase = Phase::Heading;
}

// One ingredient of a column: a line of its own, or the end of the line
// before it. `cell` has the column's fields at their places.
void MealMasterImport::State::addIngredient(std::string_view cell, std::string_view trimmed)
{
    std::string_view more;
    if (trimmed.empty() || trimmed[0] != '-' || !ContinuationText(cell, more)) {
        if (!trimmed.empty()) {
            addLine(trimmed);
            continuable = true;
        }
        return;
    }
    ++rearranged.joined;
    if (more.empty())
        return;
    if (!continuable) {
        // Nothing above to continue: the text stands on its own.
        addLine(more);
        continuable = true;
        return;
    }
    batch.resize(batch.size() - kCrLf.size());
    batch.push_back(' ');
    addLine(more);
}

// The first column has been read down to the end of its block: the
// second column follows it.
void MealMasterImport::State::endColumns()
{
    std::size_t from = 0;
    while (from < column.size()) {
        const std::size_t lf = column.find('\n', from);
        const std::string_view cell = std::string_view(column).substr(from, lf - from);
        addIngredient(cell, Trim(cell, Blanks::Space));
        from = lf + 1;
    }
    column.clear();
}

// "SAUCE:" over the group that follows.
void MealMasterImport::State::addHeading(std::string_view name)
{
    endColumns();
    batch.append(name);
    if (name.back() != ':')
        batch.push_back(':');
    batch.append(kCrLf);
    continuable = false;
}

// A blank line ends a group of ingredients; what follows it decides
// whether another group does.
void MealMasterImport::State::endGroup()
{
    endColumns();
    pending.clear();
    pendingHeading = false;
    phase = Phase::AfterBlank;
}

// The lines held after the blank line belong to the ingredients: the
// headings over the next group stay, blank lines and rules go.
void MealMasterImport::State::pendingToIngredients()
{
    std::size_t from = 0;
    while (from < pending.size()) {
        const std::size_t lf = pending.find('\n', from);
        std::string_view name;
        if (HeadingName(std::string_view(pending).substr(from, lf - from), name))
            addHeading(name);
        from = lf + 1;
    }
    pending.clear();
    phase = Phase::Section;
}

// The ingredients have ended: the method begins with the lines held,
// as the directions would have taken them.
void MealMasterImport::State::pendingToMethod()
{
    endColumns();
    // The ingredients always end with one empty line.
    batch.append(kCrLf);
    openMethod();
    std::size_t from = 0;
    while (from < pending.size()) {
        const std::size_t lf = pending.find('\n', from);
        const std::string_view t = std::string_view(pending).substr(from, lf - from);
        direction(t, Lead(t));
        from = lf + 1;
    }
    pending.clear();
    phase = Phase::Directions;
}

// A line of the directions that ends nothing. A rule of hyphens, and
// the blank lines after it, wait until a line of text shows that the
// rule does not close the recipe.
[[gnu::always_inline]] inline void MealMasterImport::State::direction(std::string_view t, char lead)
{
    if (lead == '-' && IsHyphenRule(t)) {
        keepHeld();
        held.append(t);
        held.append(kCrLf);
    } else if (!held.empty() && t.empty()) {
        held.append(kCrLf);
    } else {
        if (!held.empty())
            keepHeld();
        addLine(t);
    }
}

// A line of the ingredients that is neither blank nor an end.
void MealMasterImport::State::addIngredientLine(std::string_view line, std::string_view trimmed, char lead)
{
    std::string_view name;
    if ((lead == '-' || lead == 'M') && HeadingName(trimmed, name)) {
        addHeading(name);
        return;
    }
    const std::string_view wide = Widened(line, widened);
    const std::size_t second = wide.size() > kSecondColumnText ? SecondColumn(wide) : std::string_view::npos;
    if (second == std::string_view::npos) {
        addIngredient(wide, trimmed);
        return;
    }
    ++rearranged.split;
    const std::string_view left = wide.substr(0, second);
    addIngredient(left, Trim(left, Blanks::Space));
    column.append(wide.substr(second));
    column.push_back('\n');
}

// One line of the file. Returns true when the same line must be looked
// at again, because it ended one recipe and may begin the next.
bool MealMasterImport::State::take(std::string_view line)
{
    high = high || lines.lineHigh();
    // Headers, closing lines and hyphen rules all begin with "-" or "M":
    // any other line is plain text, told at a glance.
    const std::string_view t = Trim(line, Blanks::Space);
    char lead = t.empty() ? 0 : t[0];
    if (lead == '\t')
        lead = Lead(t);
    const bool marker = lead == '-' || lead == 'M';
    std::string_view text;
    switch (phase) {
    case Phase::Seek:
        if (marker && IsHeader(line))
            mmmmm = IsMmmmmHeader(line);
        else if (TextAfter(line, "Title:", text))
            start(text);
        return false;
    case Phase::Heading:
    case Phase::AfterYield:
        // The heading ends at the next recipe at the latest, so a
        // recipe without a yield line never takes another's.
        if ((marker && IsHeader(line)) || TextAfter(line, "Title:", text)) {
            complete();
            return true;
        }
        if (marker && isEnd(line, lead)) {
            complete();
            return false;
        }
        if (phase == Phase::Heading && YieldText(line, text)) {
            servings = MealMasterServings(text);
            phase = Phase::AfterYield;
            return false;
        }
        if (t.empty()) {
            // The blank line under the heading is dropped.
            if (phase == Phase::AfterYield) {
                beginRecord();
                phase = Phase::Ingredients;
            }
            return false;
        }
        if (IsLabelLine(t)) {
            if (StartsWith(t, "Categories:"))
                categories.assign(Trim(t.substr(11), Blanks::Space));
            return false;
        }
        // An ingredient right under the heading: with no yield line, or
        // no blank line after it, the ingredients have begun.
        beginRecord();
        phase = Phase::Ingredients;
        return true;
    case Phase::Ingredients: {
        if (marker && IsHeader(line)) {
            complete();
            return true;
        }
        if (marker && isEnd(line, lead)) {
            complete();
            return false;
        }
        if (!t.empty()) {
            // Most lines hold one ingredient and nothing else: told at a glance.
            if (lead != '-' && lead != 'M' && line.size() <= kSecondColumnText && !(lines.tabsSeen() && HasTab(line))) {
                addLine(t);
                continuable = true;
            } else {
                addIngredientLine(line, t, lead);
            }
            return false;
        }
        endGroup();
        return false;
    }
    case Phase::AfterBlank: {
        if (marker && (IsHeader(line) || isEnd(line, lead))) {
            pendingToMethod();
            return true;
        }
        // Blank lines, headings and rules of hyphens between two groups.
        std::string_view name;
        const bool heading = marker && HeadingName(t, name);
        if (t.empty() || heading || (lead == '-' && IsHyphenRule(t))) {
            pending.append(t);
            pending.push_back('\n');
            pendingHeading = heading;
            return false;
        }
        if (pendingHeading && InIngredientColumns(Widened(line, widened)))
            pendingToIngredients();
        else
            pendingToMethod();
        return true;
    }
    case Phase::Section: {
        // A further group: its lines keep to the ingredient fields, and
        // the first that does not begins the method.
        if (marker && IsHeader(line)) {
            complete();
            return true;
        }
        if (marker && isEnd(line, lead)) {
            complete();
            return false;
        }
        std::string_view name;
        if (t.empty()) {
            endGroup();
        } else if (marker && HeadingName(t, name)) {
            endGroup();
            return true;
        } else if (InIngredientColumns(Widened(line, widened))) {
            addIngredientLine(line, t, lead);
        } else {
            pendingToMethod();
            return true;
        }
        return false;
    }
    case Phase::Directions: {
        if (marker && isEnd(line, lead)) {
            keepHeld();
            complete();
            return false;
        }
        if (marker && IsHeader(line)) {
            complete();  // drops a closing rule of hyphens
            return true;
        }
        direction(t, lead);
        return false;
    }
    }
    return false;
}

// The end of the file.
void MealMasterImport::State::atEnd()
{
    if (phase == Phase::Directions && !held.empty())
        complete();  // closed by a rule of hyphens
    else if (phase != Phase::Seek)
        return stop(MealMasterEnd::CutOff);
    stop(MealMasterEnd::Complete);
}

}  // namespace pottiva
