// Frame search over one 3458-byte window, and the whole stream check of a cached file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "mpeg/FrameHeader.h"
#include "mpeg/MPEGaudio.h"

namespace {

using brimsel::FindFrame;
using brimsel::FrameInfo;
using brimsel::VBRData;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t Window = brimsel::TMPEGaudio::SearchWindowSize;
constexpr std::array<std::uint8_t, 4> Header{0xFF, 0xFB, 0x90, 0x64};  // MPEG-1 L3 128k 44.1k
// A frame of this header without padding takes 144 * 128000 / 44100 = 417.96 bytes, cut to 417, so
// a second header this far on confirms the first.
constexpr std::size_t FrameLength = 417;

bool HasFrame(const Bytes& window) {
  VBRData vbr;
  FrameInfo frame;
  FindFrame(window, vbr, frame);
  return frame.Found;
}

// A frameless window; each byte is 0xFF with probability `ffShare`, else random.
Bytes FramelessWindow(double ffShare) {
  // Tries seeds from 1 upwards until the search itself finds nothing, since random bytes can form
  // a frame by chance. Starting from a fixed seed gives the same window on each run of one build,
  // so timings stay comparable.
  for (std::uint32_t seed = 1;; ++seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution isFF(ffShare);
    Bytes window(Window);
    // The random branch can also yield 0xFF, so a share of 0.0 still leaves about one byte in 256
    // with that value.
    for (auto& b : window) b = isFF(random) ? 0xFF : static_cast<std::uint8_t>(random());
    if (!HasFrame(window)) return window;
  }
}

// Overwrites four bytes in place and never grows the buffer, so `at + 4` must not pass its end.
void Put(Bytes& bytes, std::size_t at) {
  std::copy(Header.begin(), Header.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

void Search(benchmark::State& state, const Bytes& window, bool expectFound) {
  VBRData vbr;
  FrameInfo frame;
  for (auto _ : state) {
    FindFrame(window, vbr, frame);
    benchmark::DoNotOptimize(frame);
  }
  // Checked after the timed loop, so the test costs nothing in the measurement; a wrong outcome
  // marks the run as an error instead of reporting a meaningless speed.
  if (frame.Found != expectFound) state.SkipWithError("unexpected search result");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(window.size()));
}

void BM_FindFrameRandomBytes(benchmark::State& state) {
  Search(state, FramelessWindow(0.0), false);
}
BENCHMARK(BM_FindFrameRandomBytes);

void BM_FindFrameDenseFF(benchmark::State& state) {
  Search(state, FramelessWindow(0.5), false);
}
BENCHMARK(BM_FindFrameDenseFF);

void BM_FindFrameAllFF(benchmark::State& state) {
  Search(state, Bytes(Window, 0xFF), false);
}
BENCHMARK(BM_FindFrameAllFF);

// The only frame starts at the last candidate position (window size - 1729).
void BM_FindFrameAtLastCandidate(benchmark::State& state) {
  Bytes window = FramelessWindow(0.0);
  // With a window of 3458 bytes this is 3458 - 1729 = 1729, and the confirming header lands at
  // 1729 + 417 = 2146, still inside the window.
  const std::size_t last = Window - brimsel::MaxFrameSpan;
  Put(window, last);
  Put(window, last + FrameLength);
  Search(state, window, true);
}
BENCHMARK(BM_FindFrameAtLastCandidate);

// A 1 MB CBR file with an ID3v2 tag and an ID3v1 tag, read from the page cache each time.
class CachedFile {
 public:
  CachedFile() {
    std::string pattern = "/tmp/brimsel-bench-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
    FPath = pattern;
    Bytes bytes(2048, 0);
    // The last four bytes hold seven bits each: 15 * 128 + 118 = 2038. With the 10-byte header
    // that fills the 2048 bytes above, so the first frame starts right after the tag.
    const std::array<std::uint8_t, 10> tag{'I', 'D', '3', 3, 0, 0, 0, 0, 0x0F, 0x76};  // 2038
    std::copy(tag.begin(), tag.end(), bytes.begin());
    for (int i = 0; i < 2500; ++i) {
      const std::size_t at = bytes.size();
      // The filler has no 0xFF, so no false sync can appear between the headers.
      bytes.resize(at + FrameLength, 0x11);
      Put(bytes, at);
    }
    bytes.insert(bytes.end(), {'T', 'A', 'G'});
    bytes.resize(bytes.size() + 125, 0);
    std::ofstream out(FPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  ~CachedFile() { ::unlink(FPath.c_str()); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

void BM_LoadFromFileCached(benchmark::State& state) {
  const CachedFile file;
  brimsel::TMPEGaudio audio;
  bool valid = true;
  for (auto _ : state) {
    // `valid` comes last in the chain so that a failed pass doesn't short-circuit the loads after
    // it.
    valid = audio.LoadFromFile(file.Path()) && audio.StreamValid() && valid;
    benchmark::DoNotOptimize(audio);
  }
  if (!valid) state.SkipWithError("stream not recognised");
}
BENCHMARK(BM_LoadFromFileCached);

}  // namespace
