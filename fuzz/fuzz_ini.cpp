// "pottiva.ini" and "settings.ini" of any bytes, and the current book that
// start-up derives from the session file and the catalogue.

#include "data/catalogue.h"
#include "data/session.h"
#include "data/settings.h"
#include "fuzzfolder.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    (void)ParseSettings(bytes);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    for (std::string_view file : {kSessionFile, kSettingsFile, kCatalogueFile})
        scratch.put(file, bytes);
    (void)LoadSettings(scratch.path());
    (void)ReadSessionLines(scratch.path());
    (void)ReadCurrentFile(scratch.path());
    (void)ReadTipsFlag(scratch.path());
    (void)CurrentBook(scratch.path());
    return 0;
}
