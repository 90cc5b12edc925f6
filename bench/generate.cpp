/*
 * Builds the synthetic cookbooks and the shared driver that the size-based benchmarks use.
 * GenerateCookbook assembles records from fixed word tables and a fixed-seed generator, so each
 * size always yields the same bytes and GeneratedName can recompute any recipe's name from its
 * index. BenchSizes removes the --sizes= option from the command line before RunEachSize registers
 * every operation for each size and hands the remaining arguments to Google Benchmark.
 */
#include "generate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "data/recipebook.h"

namespace pottiva::bench {

namespace {

const char* const kStyles[] = {"Creamy", "Spicy",  "Grandma's", "Rustic", "Quick", "Baked", "Smoked",  "Golden",
                               "Summer", "Winter", "Lemon",     "Garlic", "Herb",  "Honey", "Country", "K\xF6ttig"};
const char* const kDishes[] = {"chicken stew", "fish soup",      "apple pie",        "pork roast",
                               "lentil curry", "beef casserole", "vegetable gratin", "pancakes",
                               "meatballs",    "potato salad",   "bread rolls",      "salmon",
                               "risotto",      "omelette",       "carrot cake",      "pea soup"};
const char* const kIngredients[] = {"milk",   "flour", "butter",  "onion",  "garlic",  "carrot", "potato", "salt",
                                    "pepper", "egg",   "cream",   "sugar",  "chicken", "beef",   "salmon", "rice",
                                    "lemon",  "dill",  "parsley", "tomato", "cheese",  "stock",  "oil",    "thyme"};
const char* const kAmounts[] = {"2 dl", "1 tsp", "3 tbsp", "400 g", "1", "2", "1/2 l", "100 g", "1 pinch", "5 dl"};
const char* const kSteps[] = {
    "Peel and chop the vegetables into even pieces so they cook at the same pace.",
    "Heat the butter in a heavy pan until it foams, then add the onion and let it soften.",
    "Stir in the remaining ingredients and bring everything slowly to the boil.",
    "Lower the heat, cover and let it simmer until tender, stirring now and then.",
    "Season with salt and pepper, taste and adjust before serving.",
    "Bake in the middle of the oven at 200 degrees until golden brown on top.",
    "Let it rest for a few minutes so the juices settle.",
    "Serve warm with boiled potatoes or fresh bread and a green salad.",
};
const char* const kTypes[] = {"Hot dish", "First Course", "Desserts", "Accessories", "Imported"};

}  // namespace

// Name index i uses style i % 16 and dish (i / 16) % 16, so the first 256 names differ, and later
// ones get a round number: index 17 gives "Spicy fish soup", and index 256 gives "Creamy chicken
// stew 2".
std::string GeneratedName(std::size_t index)
{
    const std::size_t styles = std::size(kStyles);
    const std::size_t dishes = std::size(kDishes);
    std::string name = std::string(kStyles[index % styles]) + " " + kDishes[(index / styles) % dishes];
    if (index >= styles * dishes)
        name += " " + std::to_string(index / (styles * dishes) + 1);
    return name;
}

std::string GenerateCookbook(std::size_t count)
{
    // A fixed seed makes every run draw the same sequence, so a book of a given size is identical
    // across runs and benchmarks.
    std::mt19937 rng(20261216);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string out;
    // The reservation is an estimate of bytes per record; the string grows past it if needed.
    out.reserve(count * 800);
    for (std::size_t i = 0; i < count; ++i) {
        Recipe r;
        r.name = GeneratedName(i);
        // Servings come out as 2, 4, 6 or 8, times as 10 to 155 in steps of 5, with 7 to 12
        // ingredient lines and 5 to 9 method lines.
        r.servings = std::to_string(2 + 2 * pick(4));
        r.time = std::to_string(10 + 5 * pick(30));
        const std::size_t ingredients = 7 + pick(6);
        for (std::size_t k = 0; k < ingredients; ++k)
            r.ingredients.push_back(std::string(kAmounts[pick(std::size(kAmounts))]) + " "
                                    + kIngredients[pick(std::size(kIngredients))]);
        const std::size_t steps = 5 + pick(5);
        for (std::size_t k = 0; k < steps; ++k)
            r.method.emplace_back(kSteps[pick(std::size(kSteps))]);
        r.type = kTypes[pick(std::size(kTypes))];
        // Each record is the name tag followed by the body bytes that the cookbook code itself
        // writes.
        out += "[NAMN]\r\n";
        out += book::RecordBodyBytes(r);
    }
    return out;
}

std::vector<std::size_t> BenchSizes(int& argc, char** argv)
{
    std::vector<std::size_t> sizes;
    constexpr const char* kFlag = "--sizes=";
    // Arguments other than the sizes option are packed to the front, so Google Benchmark never
    // sees the option and does not reject it as unrecognized.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        // The list is comma-separated, and parsing stops at the first non-number:
        // "--sizes=500,0,2000" gives {500, 2000}, and "--sizes=10x5" gives {10}. Several options
        // add their sizes together.
        for (const char* p = argv[i] + std::strlen(kFlag); *p != '\0';) {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(p, &end, 10);
            if (end == p)
                break;
            if (n > 0)
                sizes.push_back(static_cast<std::size_t>(n));
            p = *end == ',' ? end + 1 : end;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (sizes.empty())
        sizes = {1000, 20000, 100000, 300000};
    return sizes;
}

int RunEachSize(int argc, char** argv, std::span<const Operation> operations)
{
    // Sizes form the outer loop, so every operation runs on one size before the next size begins,
    // and the fixtures that keep one book at a time rebuild it once per size.
    for (const std::size_t size : BenchSizes(argc, argv)) {
        for (const auto& [name, run] : operations)
            benchmark::RegisterBenchmark(name, run)
                ->Arg(static_cast<std::int64_t>(size))
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void ReadLinesPlainly(benchmark::State& state, const std::filesystem::path& file, std::size_t bytes)
{
    for (auto _ : state) {
        std::ifstream f(file, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(f, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    // The caller passes the byte count, so the throughput matches that of the operations timed on
    // the same file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace pottiva::bench
