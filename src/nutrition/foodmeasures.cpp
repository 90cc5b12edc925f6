#include "nutrition/foodmeasures.h"

namespace pottiva {

kitchen::GramsPerMl FoodDensities(const fs::path&)
{
    return [](std::string_view) -> std::optional<double> { return std::nullopt; };
}

}  // namespace pottiva
