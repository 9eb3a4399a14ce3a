#include "cli/ProgressLine.h"

namespace brimsel {

namespace {

constexpr std::chrono::milliseconds RedrawInterval{100};

}  // namespace

TProgressLine::TProgressLine(std::FILE* stream, std::size_t total, bool enabled)
    : FStream(stream), FTotal(total), FEnabled(enabled) {}

TProgressLine::~TProgressLine() {
  Wipe();
}

void TProgressLine::Update(std::size_t done) {
  if (!FEnabled) return;
  const auto now = std::chrono::steady_clock::now();
  if (FShown && done < FTotal && now - FLastDraw < RedrawInterval) return;
  FLastDraw = now;
  // Carriage return and "erase to end of line" redraw the line in place.
  std::fprintf(FStream, "\r\033[K%zu/%zu files", done, FTotal);
  std::fflush(FStream);
  FShown = true;
}

void TProgressLine::Wipe() {
  if (!FShown) return;
  std::fputs("\r\033[K", FStream);
  std::fflush(FStream);
  FShown = false;
}

}  // namespace brimsel
