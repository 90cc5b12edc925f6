#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The records a cookbook already holds, by name and contents: what every
// import asks before it adds a record, so that importing one file twice
// adds its recipes once. A record is the same when its name, servings,
// time, ingredient lines, method lines and dish type are the same bytes as
// ReadAt reads them; how the file ends its lines does not count. Only what
// the cookbook held when the import began counts: a file that holds a
// recipe twice brings it twice, as the file says.
//
// Each record is hashed once, when the book is read, and an import then
// asks per record without reading the book again: 128 bits per record,
// so two different recipes are never taken for one in any real collection.
class KnownRecords {
public:
    KnownRecords() = default;
    // Every record of a cookbook's bytes.
    explicit KnownRecords(std::string_view bookBytes);
    // The records of `file` in `folder`; a missing cookbook holds none.
    static Result<KnownRecords> Of(const fs::path& folder, std::string_view file);

    bool contains(const Recipe& recipe) const;
    // The same for the record whose name line starts at `nameOffset` in
    // `bytes`, read in place.
    bool containsAt(std::string_view bytes, std::size_t nameOffset) const;

    std::size_t size() const { return m_keys.size(); }

    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const Recipe& recipe);
    static Key KeyAt(std::string_view bytes, std::size_t nameOffset);

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a); }
    };
    std::unordered_set<Key, KeyHash> m_keys;
};

// The sentence an import's message ends with when it skipped records that
// the cookbook held already (UTF-8, with a leading space); empty for none.
std::string SkippedSentence(std::size_t skipped);

}  // namespace pottiva
