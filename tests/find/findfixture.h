#pragma once

#include <string>
#include <vector>

#include "data/recipebook.h"

namespace pottiva::test {

// One record as a cookbook holds it, with a start tag.
inline std::string Rec(const std::string& name, const std::string& time, const std::vector<std::string>& ingredients,
                       const std::string& type = "Hot dish")
{
    return "[NAMN]\r\n" + book::RecordBodyBytes({name, "4", time, ingredients, {"Cook it."}, type});
}

}  // namespace pottiva::test
