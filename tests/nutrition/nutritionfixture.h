#pragma once

#include <string>
#include <vector>

namespace pottiva::test {

// A nutrition table in the file's layout: a name and ten values per record,
// each line ending in CR LF.
inline std::string NutritionBytes(const std::vector<std::vector<std::string>>& records)
{
    std::string bytes;
    for (const auto& record : records) {
        for (const auto& line : record)
            bytes += line + "\r\n";
    }
    return bytes;
}

}  // namespace pottiva::test
