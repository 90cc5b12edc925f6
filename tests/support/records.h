#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/recipebook.h"

namespace pottiva::test {

// A whole record as a cookbook holds it: its start tag, then the record.
inline std::string Rec(const Recipe& r)
{
    return std::string(tag::kName) + "\r\n" + book::RecordBodyBytes(r);
}

// A dinner of four servings with the given time and dish type, as the menu
// and the command line tests need many of them.
inline std::string Rec(const std::string& name, const std::string& time, const std::string& type,
                       std::vector<std::string> ingredients = {"1 onion"}, std::vector<std::string> method = {"Cook."})
{
    return Rec(Recipe{name, "4", time, std::move(ingredients), std::move(method), type});
}

}  // namespace pottiva::test
