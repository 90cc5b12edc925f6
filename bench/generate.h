#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pottiva::bench {

// A cookbook of `count` realistic recipes with distinct names, about 750
// bytes each, the same bytes on every run.
std::string GenerateCookbook(std::size_t count);
// The name of recipe `index` of such a cookbook.
std::string GeneratedName(std::size_t index);

// The cookbook sizes to measure: "--sizes=1000,20000" on the command line
// (taken out of argv before Google Benchmark reads it), else 1,000, 20,000,
// 100,000 and 300,000 recipes.
std::vector<std::size_t> BenchSizes(int& argc, char** argv);

// The reference every operation is measured beside: the file read line by
// line with std::getline, as a program that knows nothing of its format
// would read it.
void ReadLinesPlainly(benchmark::State& state, const std::filesystem::path& file, std::size_t bytes);

using Operation = std::pair<const char*, void (*)(benchmark::State&)>;
// Runs every operation at each size, one size after the other, so each
// operation is measured beside its reference and a small book measured after
// the large ones does not carry their heap with it. Returns main's exit code.
int RunEachSize(int argc, char** argv, std::span<const Operation> operations);

}  // namespace pottiva::bench
