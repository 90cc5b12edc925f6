#include "data/newingredients.h"

#include <unordered_set>

#include "data/codec.h"

namespace pottiva {

std::string IngredientWord(std::string_view line)
{
    const std::size_t space = line.rfind(' ');
    return LowerCp1252(space == std::string_view::npos ? line : line.substr(space + 1));
}

std::vector<std::string> NewIngredientWords(const std::vector<std::string>& ingredientLines,
                                            const std::vector<std::string>& vocabulary)
{
    std::unordered_set<std::string> known;
    known.reserve(vocabulary.size());
    for (const auto& entry : vocabulary)
        known.insert(LowerCp1252(entry));

    std::vector<std::string> offered;
    for (const auto& line : ingredientLines) {
        if (line.empty())
            continue;
        std::string word = IngredientWord(line);
        if (known.count(word) != 0)
            continue;
        // The word holds no space, so there is nothing to trim: what is left
        // to drop is the empty word and the remark in brackets.
        if (word.empty() || word.back() == ')')
            continue;
        offered.push_back(std::move(word));
    }
    return offered;
}

}  // namespace pottiva
