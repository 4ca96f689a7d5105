// The process's resident set in bytes, for the benchmarks' memory-per-cell counters.
#pragma once

#include <unistd.h>

#include <cstdio>

inline long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}
