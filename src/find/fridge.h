#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The fridge window's work file: name and ingredient lines of every record,
// written at the start of each search and removed when the window closes.
inline constexpr std::string_view kFridgeWorkFile = "s\xF6kta.txt";
// Fridge files: the ticked entries, one a line, in lower case.
inline constexpr std::string_view kFridgeExtension = "kyl";

// The ingredient word of a line as the fridge reads it: the text after the
// last space. A line without a space, or ending in one, has an empty word;
// only the space separates, a tab does not.
std::string_view FridgeWord(std::string_view line);

// The recipe count of a cookbook as the fridge takes it when it opens: every
// "[NAMN]" line counts, the trailing name tag too; the line after each is a
// name and is not looked at.
std::size_t CountNameTags(std::string_view cookbook);

// The work file's bytes: for each record "[NAMN]", its name, "[IND]" and the
// lines between its "[IND]" and "[GÖRA]". A record without "[IND]" gets no
// lines; one without "[GÖRA]" gives its lines up to the next record.
std::string FridgeWorkBytes(std::string_view cookbook);

// Which vocabulary entry a line names and whether it is at home. The entries
// come in the ingredient list's order; an ingredient word is compared with
// them without regard to case, and the first equal entry is the one
// recognised. A line whose word (FridgeWord) is no entry is recognised by
// its ingredient name instead, whole or by its last word (ReadIngredient). Being at home goes by spelling: an entry is
// at home when an entry spelt exactly like it is ticked.
class FridgeRecognizer {
public:
    FridgeRecognizer(const std::vector<std::string>& vocabulary, const std::vector<std::string>& atHome);

    enum class Line { Unrecognised, AtHome, Missing };
    Line classify(std::string_view line) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Entry in lower case -> whether the first entry spelt so (ignoring
    // case) is at home.
    std::unordered_map<std::string, bool, Hash, std::equal_to<>> m_first;
    mutable std::string m_word;
};

// A search through the work file that goes a few records at a time, so a
// window can show its progress between steps. Examines at most recipeCount + 1
// records, the count taken when the window opened.
class FridgeScan {
public:
    FridgeScan(std::string workBytes, const std::vector<std::string>& vocabulary,
               const std::vector<std::string>& atHome, std::size_t recipeCount);
    // The work file as it lies on disk.
    FridgeScan(MappedFile work, const std::vector<std::string>& vocabulary, const std::vector<std::string>& atHome,
               std::size_t recipeCount);

    // Examines up to `records` more records; false once the scan is over.
    bool step(std::size_t records);
    bool finished() const { return m_finished; }

    // Records begun so far (the k of the progress display), and the bar's
    // value for them: 100 × (k − 1) ÷ recipe count.
    std::size_t record() const { return m_record; }
    int percent() const;
    std::size_t found() const { return m_hits.size(); }
    // The recipes that qualify, in file order.
    const std::vector<std::string>& hits() const { return m_hits; }
    // For each hit, which record of its name it is (see RecipeRef).
    const std::vector<std::size_t>& occurrences() const { return m_occurrences; }

private:
    MappedFile m_work;
    FridgeRecognizer m_recognizer;
    std::size_t m_recipeCount;
    std::size_t m_pos = 0;
    std::size_t m_record = 0;
    bool m_finished = false;
    std::vector<std::string> m_hits;
    std::vector<std::size_t> m_occurrences;
    std::unordered_map<std::string, std::size_t> m_seen;  // records passed, by name
};

// The whole search on a cookbook in memory.
std::vector<std::string> FridgeHits(std::string_view cookbook, const std::vector<std::string>& vocabulary,
                                    const std::vector<std::string>& atHome, std::size_t recipeCount);

// What a search starts from: reads the cookbook `file` and writes the work
// file whole, under the folder lock, a stretch at a time; the scan reads the
// file written. A cookbook that cannot be read writes nothing.
Result<FridgeScan> StartFridgeSearch(const fs::path& folder, std::string_view file,
                                     const std::vector<std::string>& vocabulary, const std::vector<std::string>& atHome,
                                     std::size_t recipeCount);
// Removes the work file; a failure is of no consequence.
void RemoveFridgeWorkFile(const fs::path& folder);

// The cookbook's recipe count as the fridge opens on it.
Result<std::size_t> CountRecipesToSearch(const fs::path& folder, std::string_view file);

// A fridge file: the ticked entries in list order, each in lower case,
// CR LF after each. Written whole through "<file>.new".
std::string FridgeFileBytes(const std::vector<std::string>& ticked);
Result<void> WriteFridgeFile(const fs::path& folder, const fs::path& file, const std::vector<std::string>& ticked);
// Its lines in lower case.
Result<std::vector<std::string>> ReadFridgeFile(const fs::path& file);
// Loading a fridge file: an entry is ticked when its lower-case text equals
// a line; every other entry is unticked.
std::vector<bool> FridgeTicks(const std::vector<std::string>& vocabulary, const std::vector<std::string>& lines);

}  // namespace pottiva
