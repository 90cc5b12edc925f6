/*
 * Holds the table of glass spellings and the lookups on it. Each GlassFor function walks the table
 * in row order through a pointer to one spelling member and returns the first exact match. A row
 * index therefore names the same glass for the menu, the lists and the pictures.
 * GlassFilter::lists matches through the menu spelling. FindFileIgnoringCase finds picture files
 * whose letter case differs from the table's.
 */
#include "drinks/glasses.h"

#include <algorithm>
#include <system_error>

namespace pottiva {

const std::array<GlassType, kGlassCount> kGlassTypes = {{
    {"(Unknown)", "(Inget)", "(Unknown)", "inget.bmp", "inget.bmp"},
    {"Beer", "Beer", "Beer", "Beer.bmp", "beer.bmp"},
    {"Brandy", "Brandy", "Brandy", "Brandy.bmp", "Brandy.bmp"},
    {"Champagne", "Champagne", "Champagne", "Champ.bmp", "champ.bmp"},
    {"Cocktail", "Cocktail", "Cocktail", "Cocktail.bmp", "cocktail.bmp"},
    {"Coffecup", "Coffeecup", "Coffeecup", "Coffecup.bmp", "coffecup.bmp"},
    {"Collins", "Collins", "Collins", "Collins.bmp", "collins.bmp"},
    {"Cordial", "Cordial", "Cordial", "Cordial.bmp", "cordial.bmp"},
    {"Highball", "Highball", "Highball", "Highball.bmp", "highball.bmp"},
    {"Oldfashioned", "Oldfashioned", "Oldfashioned", "Oldfash.bmp", "oldfash.bmp"},
    {"Pousse", "Pousse", "Pousse", "Pousse.bmp", "pousse.bmp"},
    {"Punch", "Punch", "Punch", "Punch.bmp", "Punch.bmp"},
    {"Shot", "Shot", "Shot", "Shot.bmp", "Shot.bmp"},
    {"Sour", "Sour", "Sour", "Sour.bmp", "Sour.bmp"},
    {"Wine", "Wine", "Wine", "Wine.bmp", "Wine.bmp"},
}};

namespace {

// `name` selects which spelling is compared. For example, "Coffeecup" gives 5 with
// &GlassType::viewName but nothing with &GlassType::menuName, whose spelling is "Coffecup".
std::optional<int> Lookup(std::string_view line, std::string_view GlassType::*name)
{
    for (int i = 0; i < kGlassCount; ++i) {
        if (kGlassTypes[static_cast<std::size_t>(i)].*name == line)
            return i;
    }
    return std::nullopt;
}

// Only ASCII A to Z are folded; every other byte, including Windows-1252 letters, compares as it
// is.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The size check comes first because std::equal with three iterators reads as many characters
    // of b as a has.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::optional<int> GlassForMenu(std::string_view glassLine)
{
    return Lookup(glassLine, &GlassType::menuName);
}

std::optional<int> GlassForView(std::string_view glassLine)
{
    return Lookup(glassLine, &GlassType::viewName);
}

std::optional<int> GlassForEdit(std::string_view glassLine)
{
    return Lookup(glassLine, &GlassType::editName);
}

bool GlassFilter::lists(std::string_view glassLine) const
{
    if (noFilter)
        return true;
    const auto row = GlassForMenu(glassLine);
    // The row index is also the filter item's index, so the checked entry belongs to the same
    // glass. A line with no menu spelling is never listed.
    return row && checked[static_cast<std::size_t>(*row)];
}

std::optional<fs::path> FindFileIgnoringCase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    const fs::path exact = folder / fs::path(name);
    // The error_code overloads report failure as no match instead of throwing. A failed exact
    // check falls through to the scan.
    if (fs::is_regular_file(exact, ec))
        return exact;
    // The first match in name order, so the choice does not depend on the
    // order the file system lists a folder in.
    std::optional<fs::path> found;
    // The scan stops at the first error, and a match found before it is still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        // Comparing filenames with < orders the candidates by name, so among "Beer.bmp" and
        // "beer.bmp" the first in that order is kept.
        if (SameIgnoringCase(candidate.filename().string(), name) && it->is_regular_file(ec)
            && (!found || candidate.filename() < found->filename()))
            found = candidate;
    }
    return found;
}

}  // namespace pottiva
