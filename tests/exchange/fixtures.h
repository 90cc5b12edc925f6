#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace pottiva::test {

// A file of this folder's fixtures, byte for byte.
inline std::string Fixture(const std::string& name)
{
    std::ifstream f(std::string(POTTIVA_EXCHANGE_FIXTURES) + "/" + name, std::ios::binary);
    if (!f)
        throw std::runtime_error("missing fixture " + name);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace pottiva::test
