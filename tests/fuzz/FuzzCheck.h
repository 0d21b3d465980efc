// A property that a fuzz target asserts about its reader's output. A broken one aborts, which
// libFuzzer reports as a crash with the input saved, and which fails the corpus replay test.
#pragma once

#include <cstdio>
#include <cstdlib>

#define CAMINS_FUZZ_CHECK(condition, what)                                                  \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s (%s)\n", __FILE__, __LINE__, what, \
                   #condition);                                                             \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
