#pragma once
// File contents written out byte by byte.

#include <initializer_list>
#include <string>

namespace keyfox::testing {

inline std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace keyfox::testing
