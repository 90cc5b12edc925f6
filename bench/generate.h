#pragma once

#include <cstddef>
#include <string>

namespace pottiva::bench {

// A cookbook of `count` realistic recipes with distinct names, about 750
// bytes each, the same bytes on every run.
std::string GenerateCookbook(std::size_t count);
// The name of recipe `index` of such a cookbook.
std::string GeneratedName(std::size_t index);

}  // namespace pottiva::bench
