// The merge of a file with its conflict copy, both of any bytes: the input
// up to its first NUL byte is the current file, the rest the copy. Each
// kind of merge keeps every record it adds readable and is done the first
// time (a second merge of the same copy changes nothing), and the merge of
// the folder's files leaves both files as they were or removes the copy.

#include "books/conflicts.h"
#include "data/recipebook.h"
#include "drinks/drinkfile.h"
#include "fuzzfolder.h"

using namespace pottiva;

namespace {

constexpr std::string_view kCopy = "BOK.sync-conflict-20240312-084501-ABCDEF7.TXT";
constexpr std::string_view kDrinkCopy = "drinkar (conflicted copy 2024-03-12 084501).txt";

template <class Merge>
void Records(std::string_view current, std::string_view copy, Merge merge)
{
    const auto merged = merge(current, copy);
    if (!merged)
        return;
    POTTIVA_FUZZ_CHECK(merged->changed || merged->bytes == current);
    const auto again = merge(merged->bytes, copy);
    POTTIVA_FUZZ_CHECK(again.ok() && !again->changed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::size_t nul = bytes.find('\0');
    const std::string_view current = bytes.substr(0, nul);
    const std::string_view copy = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);

    (void)ConflictOriginal(current);
    Records(current, copy, MergeCookbooks);
    if (const auto merged = MergeCookbooks(current, copy); merged && merged->changed) {
        // Every recipe of the copy is in the result under its name.
        const std::vector<std::string> names = book::Names(merged->bytes);
        for (const std::string& n : book::Names(copy))
            POTTIVA_FUZZ_CHECK(std::find(names.begin(), names.end(), n) != names.end());
    }
    Records(current, copy, MergeDrinkFiles);
    for (std::size_t unit : {1, 2}) {
        if (const auto merged = MergeEntries(current, copy, unit))
            POTTIVA_FUZZ_CHECK(!MergeEntries(*merged, copy, unit).has_value());
    }

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put("bocker.txt", "Bok\r\nBOK.TXT\r\n");
    scratch.put("BOK.TXT", current);
    scratch.put(kCopy, copy);
    scratch.put(kDrinkFile, current);
    scratch.put(kDrinkCopy, copy);
    const auto merged = MergeConflictCopies(scratch.path());
    if (merged) {
        POTTIVA_FUZZ_CHECK(!std::filesystem::exists(scratch.path() / kCopy));
        POTTIVA_FUZZ_CHECK(!std::filesystem::exists(scratch.path() / kDrinkCopy));
        const auto again = MergeConflictCopies(scratch.path());
        POTTIVA_FUZZ_CHECK(again.ok() && again->empty());
    } else {
        POTTIVA_FUZZ_CHECK(scratch.get(std::string(kCopy)) == copy || scratch.get(std::string(kDrinkCopy)) == copy);
    }
    return 0;
}
