/*
 * PublishUpload ignores its arguments and always returns a FileError.
 */
#include "network/publish.h"

namespace pottiva {

Result<std::string> PublishUpload(const fs::path&, const fs::path&, std::string_view)
{
    return FileError("Not built yet.");
}

}  // namespace pottiva
