// The Meal-Master import of about 40 MB of real archives (the shared samples
// joined and repeated), beside the plain file work it cannot beat: a copy
// of the same file, flushed to disk. Compare the times within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "exchange/mealmaster.h"

namespace {

namespace fs = std::filesystem;
using namespace pottiva;

constexpr std::size_t kTarget = 40u * 1024 * 1024;
constexpr const char* kInput = "archive.mmf";
constexpr const char* kBook = "IMP.TXT";

void Flush(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY);
    ::fsync(fd);
    ::close(fd);
}

struct Fixture {
    fs::path folder;
    std::uintmax_t size = 0;
    std::string problem;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(POTTIVA_SAMPLES_DIR) / "mealmaster", ec)) {
            if (e.is_regular_file() && (e.path().extension() == ".mmf" || e.path().extension() == ".txt"))
                files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        std::string samples;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            samples.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (samples.empty()) {
            problem = "no Meal-Master samples found";
            return;
        }
        // Written a round at a time, so that the process never holds the
        // whole file and its peak memory is the import's.
        std::ofstream out(folder / kInput, std::ios::binary | std::ios::trunc);
        for (std::size_t written = 0; written < kTarget; written += samples.size())
            out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
        out.close();
        size = fs::file_size(folder / kInput);
        Flush(folder / kInput);
        // The dish types a program folder is shipped with: each recipe's
        // categories are looked up among them, as in the program.
        std::ofstream(folder / "typer.txt", std::ios::binary)
            << "Accessories\r\nBaking\r\nDesserts\r\nFirst Course\r\nHot dish\r\nImported\r\nSalads\r\nSauces\r\n"
               "Soups\r\nVegetarian\r\n";
    }
    ~Fixture() { fs::remove_all(folder); }

    void emptyBook() const
    {
        std::ofstream(folder / kBook, std::ios::binary | std::ios::trunc).close();
        Flush(folder / kBook);
        fs::remove(folder / "copy.mmf");
    }
};

Fixture& Archive()
{
    static Fixture fixture;
    return fixture;
}

void PlainCopyFlushed(benchmark::State& state)
{
    auto& a = Archive();
    if (!a.problem.empty()) {
        state.SkipWithError(a.problem.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.emptyBook();
        state.ResumeTiming();
        fs::copy_file(a.folder / kInput, a.folder / "copy.mmf", fs::copy_options::overwrite_existing);
        Flush(a.folder / "copy.mmf");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.size));
}

void ImportMealMaster(benchmark::State& state)
{
    auto& a = Archive();
    if (!a.problem.empty()) {
        state.SkipWithError(a.problem.c_str());
        return;
    }
    std::size_t recipes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.emptyBook();
        state.ResumeTiming();
        auto report = pottiva::ImportMealMaster(a.folder, kBook, a.folder / kInput);
        if (!report || report->end != MealMasterEnd::Complete || report->imported == 0) {
            state.SkipWithError("the import did not read the whole file");
            return;
        }
        recipes = report->imported;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.size));
    state.counters["recipes"] = static_cast<double>(recipes);
    state.counters["input_MB"] = static_cast<double>(a.size) / (1024.0 * 1024.0);
    // Peak memory of the whole process: the import streams, so it stays far
    // below the size of the file.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// Repeated, because the disk's flush time varies from run to run.
BENCHMARK(PlainCopyFlushed)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->DisplayAggregatesOnly();
BENCHMARK(ImportMealMaster)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->DisplayAggregatesOnly();

BENCHMARK_MAIN();
