#include "cli/ProgressLine.h"

namespace brimsel {

namespace {

constexpr std::chrono::milliseconds RedrawInterval{100};

}  // namespace

TProgressLine::TProgressLine(std::FILE* stream, std::size_t total, bool enabled)
    : stream_(stream), total_(total), enabled_(enabled) {}

TProgressLine::~TProgressLine() {
  Wipe();
}

void TProgressLine::Update(std::size_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (shown_ && done < total_ && now - lastDraw_ < RedrawInterval) return;
  lastDraw_ = now;
  // Carriage return and "erase to end of line" redraw the line in place.
  std::fprintf(stream_, "\r\033[K%zu/%zu files", done, total_);
  std::fflush(stream_);
  shown_ = true;
}

void TProgressLine::Wipe() {
  if (!shown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace brimsel
