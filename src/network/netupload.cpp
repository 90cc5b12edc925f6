#include "network/netupload.h"

namespace pottiva {

Result<UploadOutcome> UploadRecipe(FtpSession&, const fs::path&, std::string_view, std::string_view, const LocalTime&)
{
    return FileError("Not built yet.");
}

}  // namespace pottiva
