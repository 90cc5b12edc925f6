// A fridge file of any bytes, and the fridge search over a cookbook of any
// bytes with that file's lines as what is at home.

#include "find/fridge.h"
#include "fuzzfolder.h"

using namespace pottiva;

namespace {

const std::vector<std::string> kVocabulary{"mj\xF6lk", "\xE4gg", "sm\xF6r", "mj\xF6l", "socker"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    const auto file = scratch.put("lista.kyl", bytes);
    const auto lines = ReadFridgeFile(file);
    POTTIVA_FUZZ_CHECK(lines.ok());
    POTTIVA_FUZZ_CHECK(FridgeTicks(kVocabulary, *lines).size() == kVocabulary.size());
    for (const std::string& line : *lines)
        (void)FridgeWord(line);

    const std::size_t count = CountNameTags(bytes);
    (void)FridgeWorkBytes(bytes);
    (void)FridgeHits(bytes, kVocabulary, *lines, count);
    return 0;
}
