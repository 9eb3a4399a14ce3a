#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace brimsel {

// A one-line "done of total" display on a terminal, redrawn at most ten times a second and
// wiped before any other output, so that it never mixes with the lines of the batch.
class TProgressLine {
 public:
  // Shown only when `enabled` (the stream is a terminal and the batch is long).
  TProgressLine(std::FILE* stream, std::size_t total, bool enabled);
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  void Update(std::size_t done);
  // Removes the line from the screen; the next Update draws it again.
  void Wipe();

 private:
  std::FILE* FStream;
  std::size_t FTotal;
  bool FEnabled;
  bool FShown = false;
  std::chrono::steady_clock::time_point FLastDraw{};
};

}  // namespace brimsel
