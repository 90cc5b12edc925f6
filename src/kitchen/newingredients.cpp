#include "kitchen/newingredients.h"

#include "data/codec.h"
#include "data/recipebook.h"
#include "kitchen/amount.h"

namespace pottiva {

namespace {

// The word after the last space of a line, the whole line when it has none.
std::string_view LastWord(std::string_view text)
{
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

}  // namespace

IngredientReading ReadIngredient(std::string_view line)
{
    const std::string_view name = kitchen::IngredientName(line);
    // A name of two words may stand apart by a tab as well as a space.
    const std::size_t blank = name.find_last_of(" \t");
    const std::string_view word = blank == std::string_view::npos ? name : name.substr(blank + 1);
    return {LowerCp1252(name), LowerCp1252(word)};
}

std::string IngredientWord(std::string_view line)
{
    return ReadIngredient(line).word;
}

KnownIngredients::KnownIngredients(const std::vector<std::string>& vocabulary)
{
    m_known.reserve(vocabulary.size());
    for (const auto& entry : vocabulary)
        m_known.insert(LowerCp1252(entry));
}

std::string KnownIngredients::newWord(std::string_view line) const
{
    if (line.empty())
        return {};
    std::string last = LowerCp1252(LastWord(line));
    if (has(last))
        return {};
    IngredientReading read = ReadIngredient(line);
    if (!read.name.empty() && (has(read.name) || has(read.word)))
        return {};
    // A line that names nothing before a remark ("2 (small) onions") keeps
    // the last word it always offered.
    std::string word = read.name.empty() ? std::move(last) : std::move(read.word);
    if (word.empty() || word.back() == ')' || word.back() == ':')
        return {};
    return word;
}

std::vector<std::string> NewIngredientWords(const std::vector<std::string>& ingredientLines,
                                            const std::vector<std::string>& vocabulary)
{
    const KnownIngredients known(vocabulary);
    std::vector<std::string> offered;
    for (const auto& line : ingredientLines) {
        if (std::string word = known.newWord(line); !word.empty())
            offered.push_back(std::move(word));
    }
    return offered;
}

void NewIngredientCollector::add(std::string_view line)
{
    std::string word = m_known.newWord(line);
    if (!word.empty() && m_seen.insert(word).second)
        m_words.push_back(std::move(word));
}

void NewIngredientCollector::addRecords(std::string_view records)
{
    for (const std::size_t at : book::Index(records).nameOffsets)
        add(book::ReadAt(records, at).ingredients);
}

}  // namespace pottiva
