// The cookbook operations at each size (see BenchSizes), each beside the
// plain file work it cannot beat, measured in the same run: a line-by-line
// read and a line count as `wc -l` makes it for the readers, a file copy made
// durable for the rewrites. Compare the times within one run and one size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "data/codec.h"
#include "data/recipebook.h"
#include "generate.h"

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

// One book at a time: the sizes run one after the other, and a book of
// 300,000 recipes is a third of a gigabyte.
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

// What `wc -l` does: the file read in large blocks, its line ends counted.
void PlainLineCount(benchmark::State& state)
{
    auto& b = Book(state);
    std::vector<char> buffer(128 * 1024);
    for (auto _ : state) {
        const int fd = ::open((b.folder / kBook).c_str(), O_RDONLY);
        std::size_t lines = 0;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + got, '\n'));
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes.size()));
}

void PlainCopy(benchmark::State& state)
{
    auto& b = Book(state);
    for (auto _ : state)
        fs::copy_file(b.folder / kBook, b.folder / "copy.txt", fs::copy_options::overwrite_existing);
}

// The same copy made durable, as every rewrite of a cookbook is: the
// difference to PlainCopy is the time the disk takes to confirm the data.
void PlainCopyFlushed(benchmark::State& state)
{
    auto& b = Book(state);
    for (auto _ : state) {
        fs::copy_file(b.folder / kBook, b.folder / "copy.txt", fs::copy_options::overwrite_existing);
        const int fd = ::open((b.folder / "copy.txt").c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

void ReadNames(benchmark::State& state)
{
    auto& b = Book(state);
    for (auto _ : state) {
        auto names = ReadRecipeNames(b.folder, kBook);
        if (!names || names->size() != b.recipes)
            state.SkipWithError("wrong names");
        benchmark::DoNotOptimize(names);
    }
}

// What `pottiva-cli names` does: the names read, turned into UTF-8 and
// written out a line each.
void NamesListed(benchmark::State& state)
{
    auto& b = Book(state);
    std::ofstream out("/dev/null", std::ios::binary);
    for (auto _ : state) {
        auto names = ReadRecipeNames(b.folder, kBook);
        if (!names || names->size() != b.recipes)
            state.SkipWithError("wrong names");
        for (const auto& n : *names)
            out << Cp1252ToUtf8(n) << '\n';
        out.flush();
    }
}

void ReadLastRecipe(benchmark::State& state)
{
    auto& b = Book(state);
    const std::string name = bench::GeneratedName(b.recipes - 1);
    for (auto _ : state) {
        auto r = ReadRecipe(b.folder, kBook, name);
        if (!r)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(r);
    }
}

void DeleteMiddle(benchmark::State& state)
{
    auto& b = Book(state);
    const std::string name = bench::GeneratedName(b.recipes / 2);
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
    auto& b = Book(state);
    const std::string name = bench::GeneratedName(b.recipes / 2);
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
    auto& b = Book(state);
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

int main(int argc, char** argv)
{
    const bench::Operation operations[] = {
        {"PlainLineRead", &PlainLineRead},
        {"PlainLineCount", &PlainLineCount},
        {"ReadNames", &ReadNames},
        {"NamesListed", &NamesListed},
        {"ReadLastRecipe", &ReadLastRecipe},
        {"PlainCopy", &PlainCopy},
        {"PlainCopyFlushed", &PlainCopyFlushed},
        {"DeleteMiddle", &DeleteMiddle},
        {"ReplaceMiddle", &ReplaceMiddle},
        {"Append", &Append},
    };
    return bench::RunEachSize(argc, argv, operations);
}
