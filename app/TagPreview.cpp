/*
 * Plans a tag batch on a worker thread and gathers its outcomes on the GUI thread. Request stores
 * the input and restarts the timer, Start launches the worker, and Deliver takes its chunks
 * through queued calls. FGeneration ties these together: a chunk counts only while its number is
 * still the current one.
 */
#include "app/TagPreview.h"

#include <utility>

#include "batch/FileList.h"

namespace brimsel {

TTagPreview::TTagPreview(QObject* parent) : QObject(parent) {
  FDebounce.setSingleShot(true);
  FDebounce.setInterval(DebounceMs);
  connect(&FDebounce, &QTimer::timeout, this, &TTagPreview::Start);
}

// The worker's lambda holds `this`, so the thread must have ended before the members go.
TTagPreview::~TTagPreview() {
  StopWorker();
}

void TTagPreview::StopWorker() {
  if (FCancel) FCancel->Cancel();
  if (FWorker.joinable()) FWorker.join();
}

void TTagPreview::Request(std::vector<std::string> paths, TagBatchOptions options) {
  FPendingPaths = std::move(paths);
  FPendingOptions = std::move(options);
  // The run under way plans what is out of date already; the next starts once typing settles.
  if (FCancel) FCancel->Cancel();
  ++FGeneration;
  FReady = false;
  FDebounce.start();
}

void TTagPreview::Clear() {
  FDebounce.stop();
  if (FCancel) FCancel->Cancel();
  // Cancelling does not recall chunks already queued for the GUI thread; the new number makes
  // Deliver drop them.
  ++FGeneration;
  FResults.clear();
  FReady = false;
  emit Changed();
}

void TTagPreview::Start() {
  TagBatchOptions options = std::move(FPendingOptions);
  options.DryRun = true;
  TFileList files(false, options.Tags.Formats);
  for (const std::string& path : FPendingPaths) files.AddListed(path);
  FPendingPaths.clear();
  const std::uint64_t generation = ++FGeneration;
  // The old outcomes go before the first new chunk, since Deliver only appends.
  FResults.clear();
  emit Changed();
  if (files.Count() == 0) {
    FReady = true;
    emit Done();
    return;
  }

  if (FCancel) FCancel->Cancel();
  auto cancel = std::make_shared<TCancelToken>();
  FCancel = cancel;
  std::thread previous = std::move(FWorker);
  FWorker = std::thread([this, previous = std::move(previous), cancel, generation,
                         files = std::move(files), options = std::move(options)]() mutable {
    // One run at a time: the run before this one was cancelled and ends after its file.
    if (previous.joinable()) previous.join();
    if (cancel->Cancelled()) return;
    std::vector<TagResult> chunk;
    const auto hand = [&](bool last) {
      QMetaObject::invokeMethod(
          this,
          [this, generation, results = std::move(chunk), last]() mutable {
            Deliver(generation, std::move(results), last);
          },
          Qt::QueuedConnection);
      // A moved-from vector has no guaranteed content, so the next chunk starts from a fresh one.
      chunk = {};
    };
    TagCallbacks callbacks;
    callbacks.Finished = [&](std::size_t, const TagResult& result) {
      chunk.push_back(result);
      if (chunk.size() >= ChunkSize) hand(false);
    };
    TTagBatch(options).Run(files, callbacks, *cancel);
    // The last call goes out even with an empty chunk, as it alone sets FReady: 128 outcomes make
    // two chunks of 64, then an empty last one.
    if (!cancel->Cancelled()) hand(true);
  });
}

void TTagPreview::Deliver(std::uint64_t generation, std::vector<TagResult> results, bool last) {
  // A late result of a run that a newer request replaced.
  if (generation != FGeneration) return;
  for (TagResult& result : results) FResults.push_back(std::move(result));
  if (last) FReady = true;
  emit Changed();
  if (last) emit Done();
}

}  // namespace brimsel
