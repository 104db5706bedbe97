// What the fuzz targets use to say that an input broke a promise: the promise in words,
// on standard error, and an abort that libFuzzer (or the corpus replay) reports with the
// input that did it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qm::fuzz {

inline void check(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

}  // namespace qm::fuzz
