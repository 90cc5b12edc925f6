#pragma once

// What a cup or a piece of a food of the nutrition table weighs.

#include "data/textfile.h"
#include "kitchen/arithmetic.h"

namespace pottiva {

// The weight per millilitre of the foods the program folder's tables know,
// looked up by the ingredient a line names; a lookup that finds nothing
// (or a folder without the tables) gives none.
kitchen::GramsPerMl FoodDensities(const fs::path& folder);

}  // namespace pottiva
