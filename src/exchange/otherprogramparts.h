#pragma once

// What the readers of other programs' files share (otherprograms.cpp,
// otherformats.cpp); not for use elsewhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/otherprograms.h"

namespace pottiva::other {

// Gathers the recipes of one file: text turned into the cookbook's
// characters and counted, the dish type chosen, each recipe checked before
// it is kept.
class Collect {
public:
    Collect(OtherProgramRecipes& out, const std::vector<std::string>& dishTypes) : m_out(out), m_types(dishTypes) { }

    // One line of UTF-8 text as the cookbook holds it.
    std::string text(std::string_view utf8);
    // The first category (UTF-8) that names a dish type, else "Imported".
    std::string dishType(const std::vector<std::string>& categories) const;
    // Keeps the recipe when it has a name and ingredients or a method;
    // `where` names it in the message otherwise.
    void add(Recipe recipe, std::optional<RecipePicture> picture, std::string_view where);
    void unreadable(std::string_view where, std::string_view why);
    // Characters another reader already turned into the cookbook's.
    void count(std::size_t replaced, std::size_t closest)
    {
        m_out.replaced += replaced;
        m_out.closest += closest;
    }

private:
    OtherProgramRecipes& m_out;
    const std::vector<std::string>& m_types;
};

// The lines of a block of text (UTF-8), each collapsed, empty ones dropped.
std::vector<std::string> TextLines(std::string_view utf8);
// Whole minutes of a duration as a cookbook's time field holds them: "0"
// when unknown.
std::string Minutes(std::string_view text);
// What a picture's bytes are: ".jpg", ".png" or ".gif"; none for anything
// else, which is not kept.
std::optional<std::string> PictureExtension(std::string_view bytes);

void ReadMasterCookText(std::string_view bytes, Collect& collect);
void ReadMasterCookXml(std::string_view bytes, Collect& collect);
void ReadRecipeMl(std::string_view bytes, Collect& collect);
// One Paprika recipe's JSON (UTF-8).
void ReadPaprikaJson(std::string_view json, std::string_view where, Collect& collect);
// One schema.org Recipe JSON file, with the picture that lies beside it.
void ReadSchemaJson(std::string_view json, std::string_view where, std::optional<RecipePicture> picture,
                    Collect& collect);

}  // namespace pottiva::other
