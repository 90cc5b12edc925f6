#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pottiva {

// How a line names its ingredient, read after its amount and unit: the
// ingredient name up to the first comma, semicolon or parenthesis, and the
// last word of that name, both in lower case ("2 tbsp Butter, melted":
// "butter" and "butter"; "1 burk krossade tomater": "krossade tomater" and
// "tomater"). Both are empty for a line that names nothing after its amount.
struct IngredientReading {
    std::string name;
    std::string word;
};
IngredientReading ReadIngredient(std::string_view line);

// The word that names the ingredient of a line, as it is offered for the
// vocabulary: the last word of its ingredient name, in lower case.
std::string IngredientWord(std::string_view line);

// What a line offers as a new ingredient, measured against the vocabulary.
// A line is known by the word after its last space (the whole line when it
// has none), the way lines were always read, or else by its ingredient name
// whole or by the name's last word; all compared without regard to case.
class KnownIngredients {
public:
    explicit KnownIngredients(const std::vector<std::string>& vocabulary);

    // The word a line offers as a new ingredient; empty when the vocabulary
    // knows the line or it names no ingredient: an empty line, an empty
    // word, a word that ends with ")" (a remark) or with ":" (a group's
    // heading, "SAUCE:").
    std::string newWord(std::string_view line) const;

private:
    bool has(const std::string& lower) const { return m_known.count(lower) != 0; }

    std::unordered_set<std::string> m_known;  // the entries in lower case
};

// The words of a new recipe's ingredient lines that the vocabulary lacks,
// offered to the user as possible new ingredients, in the order of the lines
// (see KnownIngredients::newWord). A word met on two lines is offered twice.
std::vector<std::string> NewIngredientWords(const std::vector<std::string>& ingredientLines,
                                            const std::vector<std::string>& vocabulary);

// The new words of many recipes, as an import offers them: each word once,
// in the order first met.
class NewIngredientCollector {
public:
    explicit NewIngredientCollector(const std::vector<std::string>& vocabulary) : m_known(vocabulary) { }

    void add(std::string_view line);
    void add(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            add(line);
    }
    // The ingredient lines of every record of cookbook bytes.
    void addRecords(std::string_view records);
    const std::vector<std::string>& words() const { return m_words; }
    std::vector<std::string> take() { return std::move(m_words); }

private:
    KnownIngredients m_known;
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_words;
};

}  // namespace pottiva
