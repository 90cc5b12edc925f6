#pragma once

// How the recipe list speaks to a screen reader.

#include <QString>

namespace pottiva {

// Makes every recipe name label of the list speak as a button that opens
// its recipe; once for the whole program.
void InstallRecipeNameAccess();

// What a heading label says: "Heading A" rather than "- A -".
QString HeadingSpoken(const QString& caption);

}  // namespace pottiva
