// Generator of realistic Chinese personal names for the benchmarks: a
// common surname (now and then a two-character one) and a given name of
// one or two characters, so every name has two to four characters.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace mo::bench {

// `count` names drawn with a fixed seed: the same list on every run.
std::vector<QString> chineseNames(size_t count, uint32_t seed = 1);

}  // namespace mo::bench
