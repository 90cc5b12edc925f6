#include "kitchen/arithmetic.h"

namespace pottiva::kitchen {

std::string FormatQuantity(double, const Unit*, char)
{
    return {};
}
std::string FormatQuantity(const Quantity&, const Unit*, char)
{
    return {};
}
LineResult ScaleLine(std::string_view line, double, TextEncoding)
{
    return {std::string(line)};
}
LineResult ConvertLine(std::string_view line, MeasureSystem, const GramsPerMl&, TextEncoding)
{
    return {std::string(line)};
}
std::string WithOtherTemperatures(std::string_view line, MeasureSystem, TextEncoding)
{
    return std::string(line);
}
std::optional<double> ServingsNumber(std::string_view)
{
    return {};
}
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const LineRewrite&, RewriteReport*,
                                      TextEncoding)
{
    return lines;
}
std::optional<double> FactorFor(const Recipe&, double)
{
    return {};
}
Recipe RewriteRecipe(const Recipe& recipe, const RecipeRewrite&, RewriteReport*)
{
    return recipe;
}

}  // namespace pottiva::kitchen
