#pragma once

#include <cstdio>
#include <string>

namespace budaya::bench {

// One row of the table of figures that bench/run.sh gathers from every benchmark's output:
// "| what | now | goal | met |", the figure a ratio to its floor measured in the same run.
inline void printRow(const std::string& what, double ratio, double goal,
                     const std::string& note = {}) {
  std::printf("| %s | %.2fx%s | <= %.1fx | %s |\n", what.c_str(), ratio,
              note.empty() ? "" : (" " + note).c_str(), goal, ratio <= goal ? "met" : "MISSED");
  std::fflush(stdout);
}

// "12.3 ms": a time for the note of a row.
inline std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  return text;
}

}  // namespace budaya::bench
