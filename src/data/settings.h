#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

inline constexpr std::string_view kSettingsFile = "settings.ini";

// What the owner of an installation sets in "settings.ini": `key=value`
// lines, "#" or ";" comments. Keys that are missing take their defaults.
// Values are UTF-8.
struct Settings {
    std::string homePageUrl = "https://www.pottiva.example/";
    std::string forumUrl = "https://forum.pottiva.example/food/";
    std::string drinkCardAddress = "www.pottiva.example/drinks";  // host and path, shown as text
    std::string ftpHost = "ftp.pottiva.example";
    std::string ftpUser = "anonymous";
    std::string ftpPassword;  // never logged, shown or put in a message
    std::string ftpProxy;
    int ftpPort = 21;  // a private or test server may listen elsewhere
    std::string textEditor;  // empty: the desktop's application for text files
    std::string floppyFolder;  // empty: the user's home folder (see BackupDriveFolder)
};

Settings ParseSettings(std::string_view text);
// A missing file gives the defaults; an unreadable one is an error.
Result<Settings> LoadSettings(const fs::path& folder);

}  // namespace pottiva
