// The window's preview on a large folder: opens the window (offscreen) on a folder of N small
// tagged files and times how long the full preview takes, against the floor of the same run:
// the batch engine's dry run over the same files with the same threads and no window. A timer
// ticking every few milliseconds on the window's thread measures how long the window went
// without answering meanwhile (its longest gap). Then it ticks "Separar por Gênero" and times the
// preview planned again; then ticks "Mover duplicatas para a lixeira" (no file has a twin) and
// unticks it, timing both previews: the ratio is what looking for duplicates costs.
//
// Usage: QT_QPA_PLATFORM=offscreen window_preview [N]     (default 10000 files)

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/U_FrmDorvane.h"
#include "batch/BatchEngine.h"
#include "batch/FileList.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int TickMs = 5;
constexpr int GiveUpMs = 600000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// N files "track NNNNNN.mp3": an ID3v2.3 tag with title, artist and genre, and 10 to 49 MPEG-1
// Layer III frames (a valid stream whose tail window the stream check reads). Every file has
// audio of its own (the count of its frames and the byte their bodies hold differ from file to
// file, for up to 10,160 files), so that no file has a twin when duplicates are looked for.
void MakeFiles(const brimsel::test::TTempDir& dir, int count) {
  char name[32];
  for (int i = 0; i < count; ++i) {
    brimsel::test::Bytes audio;
    // A body byte from 1 to 254: 0xFF could form a sync word.
    const auto fill = static_cast<std::uint8_t>(1 + (i / 40) % 254);
    for (int f = 0; f < 10 + i % 40; ++f) {
      const brimsel::test::Bytes frame =
          brimsel::test::MakeFrame(brimsel::test::MpegFrameSpec{}, fill);
      audio.insert(audio.end(), frame.begin(), frame.end());
    }
    brimsel::test::ID3v2Tag tag;
    tag.frames = {brimsel::test::TextFrame("TIT2", 3, "Title " + std::to_string(i)),
                  brimsel::test::TextFrame("TPE1", 3, "Artist " + std::to_string(i % 97)),
                  brimsel::test::TextFrame("TCON", 3, i % 2 == 0 ? "Rock" : "Jazz")};
    std::snprintf(name, sizeof name, "track %06d.mp3", i);
    dir.Write(name, brimsel::test::Join({brimsel::test::BuildID3v2(tag), audio}));
  }
}

// The floor: the engine's dry run over the folder's files, no window.
double EngineDryRunMs(const std::string& folder, unsigned threads) {
  brimsel::TFileList files(false);
  files.Add(folder);
  brimsel::BatchOptions options;
  options.DryRun = true;
  options.Threads = threads;
  const brimsel::TCancelToken cancel;
  const auto start = Clock::now();
  brimsel::TBatchEngine(options).Run(files, {}, cancel);
  return MsSince(start);
}

// Runs the event loop until the window's preview is ready; returns the time it took and the
// longest time between two ticks of a timer on the window's thread.
struct Waited {
  double Ms = 0;
  double LongestGapMs = 0;
  int Ticks = 0;
};
Waited WaitForPreview(const brimsel::TFrm_Dorvane& window, Clock::time_point start) {
  Waited waited;
  auto last = Clock::now();
  QTimer tick;
  tick.setInterval(TickMs);
  QEventLoop loop;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    waited.LongestGapMs = std::max(waited.LongestGapMs,
                                   std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    ++waited.Ticks;
    if (window.Preview().Ready() || MsSince(start) > GiveUpMs) loop.quit();
  });
  tick.start();
  loop.exec();
  waited.Ms = MsSince(start);
  return waited;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  brimsel::test::TTempDir home;
  brimsel::test::TTempDir music;
  // The window's settings stay in the run's own folder.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.Path().string()));
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("brimsel-bench"));
  QCoreApplication::setApplicationName(QStringLiteral("brimsel-bench"));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(home.Path().string()));

  MakeFiles(music, count);
  const std::string folder = music.Path().string();
  fs::current_path(music.Path());
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  EngineDryRunMs(folder, threads);  // warms the page cache
  const double floorMs = EngineDryRunMs(folder, threads);

  const auto start = Clock::now();
  brimsel::TFrm_Dorvane window;
  window.show();
  const double openMs = MsSince(start);  // the window made, its file list filled
  const Waited first = WaitForPreview(window, start);
  const std::size_t planned = window.Preview().Planned();

  auto* genre = window.findChild<QCheckBox*>(QStringLiteral("cbgenero"));
  const auto again = Clock::now();
  genre->setChecked(true);
  const Waited second = WaitForPreview(window, again);

  // The box ticked and unticked in turn, several times: the medians of both previews.
  auto* duplicates = window.findChild<QCheckBox*>(QStringLiteral("cbDuplicatas"));
  constexpr int Rounds = 7;
  std::vector<double> onMs;
  std::vector<double> offMs;
  for (int round = 0; round < Rounds; ++round) {
    const auto on = Clock::now();
    duplicates->setChecked(true);
    onMs.push_back(WaitForPreview(window, on).Ms);
    const auto off = Clock::now();
    duplicates->setChecked(false);
    offMs.push_back(WaitForPreview(window, off).Ms);
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const double withDuplicatesMs = median(onMs);
  const double withoutDuplicatesMs = median(offMs);

  std::printf("files: %d, planning threads: %u\n", count, threads);
  std::printf("floor: engine dry run without a window: %.0f ms\n", floorMs);
  std::printf("window open, file list filled: %.0f ms\n", openMs);
  std::printf(
      "open to full preview (%zu files): %.0f ms (%.2f x floor); longest gap of the "
      "event loop meanwhile: %.1f ms over %d ticks\n",
      planned, first.Ms, first.Ms / floorMs, first.LongestGapMs, first.Ticks);
  std::printf(
      "genre box ticked to full preview: %.0f ms (%.2f x floor, %d ms of it the "
      "debounce); longest gap: %.1f ms over %d ticks\n",
      second.Ms, second.Ms / floorMs, brimsel::TPreviewModel::DebounceMs, second.LongestGapMs,
      second.Ticks);
  std::printf(
      "duplicates box ticked (no twins) to full preview: %.0f ms; unticked again: %.0f ms "
      "(%.2f x, the %d ms debounce in both; medians of %d rounds)\n",
      withDuplicatesMs, withoutDuplicatesMs, withDuplicatesMs / withoutDuplicatesMs,
      brimsel::TPreviewModel::DebounceMs, Rounds);
  return planned == static_cast<std::size_t>(count) ? 0 : 1;
}
