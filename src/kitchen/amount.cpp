#include "kitchen/amount.h"

namespace pottiva::kitchen {

const Unit* FindUnit(std::string_view)
{
    return nullptr;
}
const Unit* UnitNamed(std::string_view)
{
    return nullptr;
}
Amount ReadAmount(std::string_view, TextEncoding)
{
    return {};
}
std::string_view IngredientName(std::string_view line, TextEncoding)
{
    return line;
}

}  // namespace pottiva::kitchen
