// A cookbook of any bytes: the list of names, finding and reading each
// record, copying one to another book and appending after whatever the book
// ends with. An append either leaves the book as it was or adds a record
// that reads back whole.

#include <algorithm>

#include "data/recipebook.h"
#include "fuzzfolder.h"

using namespace pottiva;

namespace {

const Recipe kAdded{"Fuzzsoppa", " 4 ", "30 min", {"1 l vatten", "2 st morot"}, {"Koka."}, "Soppor"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);

    const std::vector<std::string> names = book::Names(bytes);
    const std::vector<std::size_t> occurrences = NameOccurrences(names);
    for (std::size_t i = 0; i < names.size() && i < 64; ++i) {
        const auto pos = book::Find(bytes, names[i], occurrences[i]);
        POTTIVA_FUZZ_CHECK(pos.has_value());
        (void)book::ReadAt(bytes, pos->nameOffset);
        (void)book::CopiedRecordBytes(bytes, *pos);
    }
    (void)book::LastLine(bytes);
    (void)book::JoinAfter(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 64)));
    (void)book::LastRecordEnding(bytes, true);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put("bok.txt", bytes);
    const auto fileNames = ReadRecipeNames(scratch.path(), "bok.txt");
    POTTIVA_FUZZ_CHECK(fileNames.ok());
    POTTIVA_FUZZ_CHECK(*fileNames == names);
    if (!names.empty()) {
        (void)ReadRecipe(scratch.path(), "bok.txt", names.front());
        if (CopyRecipeLines(scratch.path(), {"bok.txt", names.front()}, "kopia.txt")) {
            const auto copied = ReadRecipeNames(scratch.path(), "kopia.txt");
            POTTIVA_FUZZ_CHECK(copied.ok() && !copied->empty() && copied->back() == names.front());
        }
    }

    if (AppendRecipe(scratch.path(), "bok.txt", kAdded)) {
        // The new record comes last and the others keep their names, but for
        // one: a book cut between the CR and LF of its last line gets its LF
        // first, which takes the CR off the end of that line, maybe a name.
        const auto after = ReadRecipeNames(scratch.path(), "bok.txt");
        POTTIVA_FUZZ_CHECK(after.ok() && after->size() == names.size() + 1 && after->back() == kAdded.name);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool lostCr = bytes.ends_with('\r') && names[i] == (*after)[i] + '\r';
            POTTIVA_FUZZ_CHECK((*after)[i] == names[i] || (i + 1 == names.size() && lostCr));
        }
        const auto occurrence = static_cast<std::size_t>(std::count(after->begin(), after->end(), kAdded.name));
        const auto read = ReadRecipe(scratch.path(), "bok.txt", kAdded.name, occurrence - 1);
        POTTIVA_FUZZ_CHECK(read.ok());
        POTTIVA_FUZZ_CHECK(*read == kAdded);
    } else {
        POTTIVA_FUZZ_CHECK(scratch.get("bok.txt") == bytes);
    }
    return 0;
}
