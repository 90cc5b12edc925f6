#pragma once

#include <string>
#include <vector>

#include "data/recipebook.h"
#include "support/windowtest.h"

namespace pottiva::test {

// A record as a writer puts it in a cookbook.
inline std::string Record(const std::string& name, std::vector<std::string> ingredients = {"2 dl milk"},
                          std::vector<std::string> method = {"Stir."}, const std::string& servings = "4",
                          const std::string& time = "45")
{
    return "[NAMN]\r\n"
           + book::RecordBodyBytes(Recipe{name, servings, time, std::move(ingredients), std::move(method), "Hot dish"});
}

inline std::string Book(const std::vector<std::string>& names)
{
    std::string bytes;
    for (const auto& n : names)
        bytes += Record(n);
    return bytes;
}

// A program folder with the cookbook "BOOK.TXT" and the browsing windows
// registered, as the main frame would hand them to the windows. Openers of
// windows that other subsystems provide are recorded in `opened`.
struct BrowseFixture : WindowFixture {
    explicit BrowseFixture(const std::string& book, const std::vector<WindowName>& standIns = {})
    {
        pf.write("BOOK.TXT", book);
        RegisterBrowseWindows(*ctx);
        for (WindowName name : standIns)
            standIn(name);
    }
    std::string book() const { return pf.read("BOOK.TXT"); }
};

}  // namespace pottiva::test
