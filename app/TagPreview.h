#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/TagBatch.h"
#include "platform/CancelToken.h"

namespace brimsel {

// What "Tags from Names" would write to each of its files: the core's dry run of a tag batch
// (the command line's `tag --from-name -n`), planned in the background. A request waits a
// moment (Debounce) so that typing a pattern costs one run, and cancels the run before it; the
// results come to the GUI thread in chunks, in list order, and a late chunk of an older run is
// dropped.
class TTagPreview : public QObject {
  Q_OBJECT

 public:
  static constexpr int DebounceMs = 150;
  // How many results the worker gathers before it hands them to the GUI thread.
  static constexpr std::size_t ChunkSize = 64;

  explicit TTagPreview(QObject* parent = nullptr);
  ~TTagPreview() override;
  TTagPreview(const TTagPreview&) = delete;
  TTagPreview& operator=(const TTagPreview&) = delete;

  // Plans the files `paths` (absolute) with `options`, made a dry run, after the debounce.
  void Request(std::vector<std::string> paths, TagBatchOptions options);
  // Drops the results and any run under way (no pattern that can be read).
  void Clear();

  // The outcomes planned so far, in the order of the paths.
  const std::vector<TagResult>& Results() const { return FResults; }
  // Whether the latest request has the outcome of every file.
  bool Ready() const { return FReady; }

 signals:
  // Outcomes arrived, or the results were dropped.
  void Changed();
  // The latest request has the outcome of every file.
  void Done();

 private:
  void Start();
  void Deliver(std::uint64_t generation, std::vector<TagResult> results, bool last);
  void StopWorker();

  QTimer FDebounce;
  std::vector<std::string> FPendingPaths;
  TagBatchOptions FPendingOptions;
  std::vector<TagResult> FResults;
  std::uint64_t FGeneration = 0;
  bool FReady = false;
  std::shared_ptr<TCancelToken> FCancel;  // of the run under way
  std::thread FWorker;                    // the latest run; it joins the run before it first
};

}  // namespace brimsel
