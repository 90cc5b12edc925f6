// The recipe server's two index files of any bytes: "network.txt" (news and
// the category tree) and a category's "netindex.txt". Only a time stamp may
// become a file name.

#include "fuzzfolder.h"
#include "sharing/netindex.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const NetworkIndex index = ParseNetworkIndex(bytes);
    POTTIVA_FUZZ_CHECK(index.nodes.size() <= kMaxNetNodes);
    for (const NetNode& node : index.nodes)
        (void)CategoryPath(node.folder);

    for (const NetEntry& entry : ParseCategoryIndex(bytes)) {
        (void)ShowTimeStamp(entry.stamp);
        if (IsTimeStamp(entry.stamp)) {
            const std::string file = RecipeFileName(entry.stamp);
            POTTIVA_FUZZ_CHECK(file.find('/') == std::string::npos && file.find("..") == std::string::npos);
        }
    }
    return 0;
}
