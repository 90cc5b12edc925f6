#pragma once

#include <string>
#include <vector>

#include "data/recipebook.h"
#include "support/records.h"

namespace pottiva::test {

// A record of four servings whose method is one line, as a cookbook holds it.
inline std::string Dish(const std::string& name, const std::string& time, const std::vector<std::string>& ingredients,
                        const std::string& type = "Hot dish")
{
    return Rec(Recipe{name, "4", time, ingredients, {"Cook it."}, type});
}

}  // namespace pottiva::test
