/*
 * Turns the text of "settings.ini" into a Settings value that starts from its defaults and
 * overwrites each field whose key appears. LoadSettings reads the file and hands its bytes to
 * ParseSettings.
 */
#include "data/settings.h"

#include <charconv>

#include "data/asciichars.h"
#include "data/codec.h"

namespace pottiva {

Settings ParseSettings(std::string_view text)
{
    Settings s;
    // Each key maps to its field through a member pointer, so one loop serves every text setting;
    // a key that appears twice keeps its last value.
    const std::pair<std::string_view, std::string Settings::*> keys[] = {
        {"home_page_url", &Settings::homePageUrl},
        {"forum_url", &Settings::forumUrl},
        {"drink_card_address", &Settings::drinkCardAddress},
        {"ftp_host", &Settings::ftpHost},
        {"ftp_user", &Settings::ftpUser},
        {"ftp_password", &Settings::ftpPassword},
        {"ftp_proxy", &Settings::ftpProxy},
        {"text_editor", &Settings::textEditor},
        {"floppy_folder", &Settings::floppyFolder},
    };
    LineCursor cur(text);
    while (!cur.atEnd()) {
        const std::string_view line = Trim(cur.next(), Blanks::SpaceTab);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        // Lines without "=" and unknown keys are skipped without error.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        // Only the first "=" splits the line, so a value may itself hold "=".
        const std::string_view key = Trim(line.substr(0, eq), Blanks::SpaceTab);
        const std::string_view value = Trim(line.substr(eq + 1), Blanks::SpaceTab);
        for (const auto& [name, member] : keys) {
            if (key == name)
                s.*member = std::string(value);
        }
        if (key == "ftp_port") {
            // A port that is no number from 1 to 65535 keeps the default.
            int port = 0;
            // For example, "8080" sets 8080. "80x" fails the end check, and "0" or "-5" fail the
            // range, so the port stays as it stood.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec == std::errc() && end == value.data() + value.size() && port >= 1 && port <= 65535)
                s.ftpPort = port;
        }
    }
    return s;
}

Result<Settings> LoadSettings(const fs::path& folder)
{
    const fs::path path = FileIn(folder, kSettingsFile);
    std::error_code ec;
    // The error-code form does not throw and answers false when it cannot tell, so a file whose
    // existence cannot be checked also gives the defaults.
    if (!fs::exists(path, ec))
        return Settings{};
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return bytes.error();
    return ParseSettings(*bytes);
}

}  // namespace pottiva
