// An ingredient line of any bytes: reading its amount, and every rewrite of
// it a view or a printout makes.

#include <cmath>

#include "fuzzfolder.h"
#include "kitchen/arithmetic.h"

using namespace pottiva;
using namespace pottiva::kitchen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line = fuzz::Bytes(data, size);
    for (const TextEncoding enc : {TextEncoding::Cp1252, TextEncoding::Utf8}) {
        const Amount a = ReadAmount(line, enc);
        POTTIVA_FUZZ_CHECK(a.begin <= a.end && a.end <= a.restBegin && a.restBegin <= line.size());
        POTTIVA_FUZZ_CHECK(a.unitBegin <= a.unitEnd && a.unitEnd <= a.restBegin);
        if (!a.has())
            POTTIVA_FUZZ_CHECK(a.begin == a.end);
        const std::string_view name = IngredientName(line, enc);
        POTTIVA_FUZZ_CHECK(name.size() <= line.size());

        for (const double factor : {2.0, 1.5, 0.5, 1.0 / 3, 1e12}) {
            const LineResult r = ScaleLine(line, factor, enc);
            // A line without an amount, or one that cannot be computed
            // with, comes back as it was.
            if (r.change != LineChange::Changed)
                POTTIVA_FUZZ_CHECK(r.text == line);
            else
                POTTIVA_FUZZ_CHECK(r.text.ends_with(line.substr(a.unitEnd)));
        }
        const GramsPerMl density = [](std::string_view) { return std::optional<double>(0.5); };
        for (const MeasureSystem target : {MeasureSystem::Metric, MeasureSystem::Us}) {
            const LineResult c = ConvertLine(line, target, density, enc);
            if (c.change != LineChange::Changed)
                POTTIVA_FUZZ_CHECK(c.text == line);
            (void)WithOtherTemperatures(line, target, enc);
        }
    }
    (void)ServingsNumber(line);
    return 0;
}
