// Reading the amount of every ingredient line of cookbooks of each size (see
// BenchSizes), beside a plain line-by-line read of the same file in the same
// run; and a whole cookbook's ingredients scaled and converted, as a printout
// of every recipe would. Compare the times within one run and one size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "data/recipebook.h"
#include "generate.h"
#include "kitchen/arithmetic.h"

namespace {

namespace fs = std::filesystem;
using namespace pottiva;

constexpr const char* kBook = "BIG.TXT";

struct Fixture {
    std::size_t recipes;
    fs::path folder;
    std::string bytes;

    explicit Fixture(std::size_t count) : recipes(count)
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        bytes = bench::GenerateCookbook(recipes);
        std::ofstream f(folder / kBook, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~Fixture() { fs::remove_all(folder); }
};

Fixture& Book(const benchmark::State& state)
{
    static std::unique_ptr<Fixture> fixture;
    const auto recipes = static_cast<std::size_t>(state.range(0));
    if (!fixture || fixture->recipes != recipes) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(recipes);
    }
    return *fixture;
}

void PlainLineRead(benchmark::State& state)
{
    auto& b = Book(state);
    bench::ReadLinesPlainly(state, b.folder / kBook, b.bytes.size());
}

// The same read, with the amount of each line between "[IND]" and "[GÖRA]"
// read as the scaling, the shopping list and the nutrition read it.
void ReadEveryAmount(benchmark::State& state)
{
    auto& b = Book(state);
    std::size_t amounts = 0;
    for (auto _ : state) {
        std::ifstream f(b.folder / kBook, std::ios::binary);
        std::string line;
        bool ingredients = false;
        amounts = 0;
        while (std::getline(f, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == tag::kIngredients) {
                ingredients = true;
            } else if (line == tag::kMethod) {
                ingredients = false;
            } else if (ingredients) {
                const kitchen::Amount a = kitchen::ReadAmount(line);
                amounts += a.has() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(amounts);
    }
    state.counters["amounts"] = static_cast<double>(amounts);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

// Every recipe read as records and shown for one and a half times its
// servings in US measures.
void ScaleAndConvertEveryRecipe(benchmark::State& state)
{
    auto& b = Book(state);
    std::vector<Recipe> records;
    const NameIndex index = book::Index(b.bytes);
    records.reserve(index.nameOffsets.size());
    for (const std::size_t offset : index.nameOffsets)
        records.push_back(book::ReadAt(b.bytes, offset));
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const auto& r : records) {
            const Recipe shown = kitchen::RewriteRecipe(r, {1.5, kitchen::MeasureSystem::Us, {}});
            lines += shown.ingredients.size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::Operation operations[] = {
        {"PlainLineRead", &PlainLineRead},
        {"ReadEveryAmount", &ReadEveryAmount},
        {"ScaleAndConvertEveryRecipe", &ScaleAndConvertEveryRecipe},
    };
    return bench::RunEachSize(argc, argv, operations);
}
