// The two finding windows on cookbooks of each size (see BenchSizes), each
// beside a plain line-by-line read of the same file in the same run: the
// fridge with a 700-word vocabulary and 50 words ticked (its work file written
// and flushed as the window writes it, then scanned), and the recipe search
// with two ingredients, and by words of every type, through the index the
// search window writes as it opens. Compare the times within one run and one size; the fridge's
// heapMB is what the search holds on the heap while it scans.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "find/fridge.h"
#include "find/recipesearch.h"
#include "generate.h"

namespace {

namespace fs = std::filesystem;
using namespace pottiva;

constexpr std::size_t kVocabulary = 700;
constexpr std::size_t kTicked = 50;
constexpr const char* kBook = "BIG.TXT";

// The words the generated recipes end their ingredient lines with.
const char* const kKnown[] = {"milk",   "flour", "butter",  "onion",  "garlic",  "carrot", "potato", "salt",
                              "pepper", "egg",   "cream",   "sugar",  "chicken", "beef",   "salmon", "rice",
                              "lemon",  "dill",  "parsley", "tomato", "cheese",  "stock",  "oil",    "thyme"};

struct Fixture {
    std::size_t recipes;
    fs::path folder;
    std::string bytes;
    std::vector<std::string> vocabulary;
    std::vector<std::string> atHome;

    explicit Fixture(std::size_t count) : recipes(count)
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        bytes = bench::GenerateCookbook(recipes);
        {
            std::ofstream f(folder / kBook, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        const int fd = ::open((folder / kBook).c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);

        // The known words in capitals, as a vocabulary may spell them, among
        // many that no recipe uses; most of the known ones are at home.
        for (const char* w : kKnown) {
            std::string word = w;
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
            vocabulary.push_back(word);
        }
        for (std::size_t i = vocabulary.size(); i < kVocabulary; ++i)
            vocabulary.push_back("ingredient" + std::to_string(i));
        const std::size_t knownAtHome = 18;
        for (std::size_t i = 0; i < knownAtHome; ++i)
            atHome.push_back(vocabulary[i]);
        for (std::size_t i = 0; atHome.size() < kTicked; ++i)
            atHome.push_back(vocabulary[std::size(kKnown) + i * 13]);
        if (!WriteSearchIndex(folder, kBook))
            std::abort();
    }
    ~Fixture() { fs::remove_all(folder); }
};

// One book at a time: the sizes run one after the other.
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

std::size_t HeapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

void PlainLineRead(benchmark::State& state)
{
    auto& b = Book(state);
    bench::ReadLinesPlainly(state, b.folder / kBook, b.bytes.size());
}

// What "Search" in the fridge does, from reading the cookbook to the last
// record; the progress display only reads the scan's counters.
void FridgeSearch(benchmark::State& state)
{
    auto& b = Book(state);
    std::size_t found = 0;
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto scan = StartFridgeSearch(b.folder, kBook, b.vocabulary, b.atHome, b.recipes);
        if (!scan) {
            state.SkipWithError("the fridge search could not start");
            break;
        }
        held = std::max(held, HeapInUse() - std::min(before, HeapInUse()));
        while (scan->step(64)) { }
        found = scan->found();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["heapMB"] = static_cast<double>(held) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

// The scan alone, on the work file's bytes in memory.
void FridgeScanOnly(benchmark::State& state)
{
    auto& b = Book(state);
    const std::string work = FridgeWorkBytes(b.bytes);
    for (auto _ : state) {
        FridgeScan scan(work, b.vocabulary, b.atHome, b.recipes);
        while (scan.step(64)) { }
        benchmark::DoNotOptimize(scan.found());
    }
}

void RecipeSearchTwoIngredients(benchmark::State& state)
{
    auto& b = Book(state);
    const SearchCriteria criteria{"Hot dish", 300, {"milk", "egg"}};
    std::size_t hits = 0;
    for (auto _ : state) {
        auto found = SearchRecipes(b.folder, kBook, criteria);
        if (!found) {
            state.SkipWithError("the search failed");
            break;
        }
        hits = found->hits.size();
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

// The word search at its dearest: every type and the longest time, so every
// record reaches the words and is folded whole; one word of a name typed in
// capitals and without its accent, one of the method.
void RecipeSearchWordsAllTypes(benchmark::State& state)
{
    auto& b = Book(state);
    const SearchCriteria criteria{std::nullopt, 300, {}, SearchWords("KOTTIG simmer")};
    std::size_t hits = 0;
    for (auto _ : state) {
        auto found = SearchRecipes(b.folder, kBook, criteria);
        if (!found) {
            state.SkipWithError("the search failed");
            break;
        }
        hits = found->hits.size();
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

// What the search window does as it opens.
void SearchIndexAtOpening(benchmark::State& state)
{
    auto& b = Book(state);
    for (auto _ : state) {
        if (!WriteSearchIndex(b.folder, kBook))
            state.SkipWithError("the index could not be written");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::Operation operations[] = {
        {"PlainLineRead", &PlainLineRead},
        {"FridgeSearch", &FridgeSearch},
        {"FridgeScanOnly", &FridgeScanOnly},
        {"RecipeSearchTwoIngredients", &RecipeSearchTwoIngredients},
        {"RecipeSearchWordsAllTypes", &RecipeSearchWordsAllTypes},
        {"SearchIndexAtOpening", &SearchIndexAtOpening},
    };
    return bench::RunEachSize(argc, argv, operations);
}
