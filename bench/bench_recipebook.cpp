// The cookbook operations on a 20,000-recipe book, each beside the plain file
// work it cannot beat: a line-by-line read for the readers, a file copy for
// the rewrites. Compare the times within one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "data/recipebook.h"
#include "generate.h"

namespace {

namespace fs = std::filesystem;
using namespace pottiva;

constexpr std::size_t kRecipes = 20000;
constexpr const char* kBook = "BIG.TXT";

struct Fixture {
    fs::path folder;
    std::string bytes;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        bytes = bench::GenerateCookbook(kRecipes);
        restore();
    }
    ~Fixture() { fs::remove_all(folder); }
    void restore() const
    {
        {
            std::ofstream f(folder / kBook, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        // Settle the restored copy on disk outside the timed part.
        const int fd = ::open((folder / kBook).c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
};

Fixture& Book()
{
    static Fixture fixture;
    return fixture;
}

void PlainLineRead(benchmark::State& state)
{
    auto& b = Book();
    for (auto _ : state) {
        std::ifstream f(b.folder / kBook, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(f, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

void PlainCopy(benchmark::State& state)
{
    auto& b = Book();
    for (auto _ : state)
        fs::copy_file(b.folder / kBook, b.folder / "copy.txt", fs::copy_options::overwrite_existing);
}

// The same copy made durable, as every rewrite of a cookbook is: the
// difference to PlainCopy is the time the disk takes to confirm the data.
void PlainCopyFlushed(benchmark::State& state)
{
    auto& b = Book();
    for (auto _ : state) {
        fs::copy_file(b.folder / kBook, b.folder / "copy.txt", fs::copy_options::overwrite_existing);
        const int fd = ::open((b.folder / "copy.txt").c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

void ReadNames(benchmark::State& state)
{
    auto& b = Book();
    for (auto _ : state) {
        auto names = ReadRecipeNames(b.folder, kBook);
        if (!names || names->size() != kRecipes)
            state.SkipWithError("wrong names");
        benchmark::DoNotOptimize(names);
    }
}

void ReadLastRecipe(benchmark::State& state)
{
    auto& b = Book();
    const std::string name = bench::GeneratedName(kRecipes - 1);
    for (auto _ : state) {
        auto r = ReadRecipe(b.folder, kBook, name);
        if (!r)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(r);
    }
}

void DeleteMiddle(benchmark::State& state)
{
    auto& b = Book();
    const std::string name = bench::GeneratedName(kRecipes / 2);
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        if (!DeleteRecipe(b.folder, kBook, name))
            state.SkipWithError("delete failed");
    }
    b.restore();
}

void ReplaceMiddle(benchmark::State& state)
{
    auto& b = Book();
    const std::string name = bench::GeneratedName(kRecipes / 2);
    auto r = ReadRecipe(b.folder, kBook, name);
    r->method.push_back("Garnish with a little parsley.");
    for (auto _ : state) {
        if (!ReplaceRecipe(b.folder, kBook, name, *r))
            state.SkipWithError("replace failed");
    }
    b.restore();
}

void Append(benchmark::State& state)
{
    auto& b = Book();
    const Recipe r{"New dish", "4", "30", {"2 dl milk", "1 egg"}, {"Whisk.", "Fry."}, "Hot dish"};
    std::size_t appended = 0;
    for (auto _ : state) {
        if (!AppendRecipe(b.folder, kBook, r))
            state.SkipWithError("append failed");
        if (++appended % 1000 == 0) {
            state.PauseTiming();
            b.restore();
            state.ResumeTiming();
        }
    }
    b.restore();
}

}  // namespace

BENCHMARK(PlainLineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadNames)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLastRecipe)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopyFlushed)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(Append)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
