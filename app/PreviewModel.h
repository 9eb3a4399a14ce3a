#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/CompanionResult.h"
#include "conversion/Converter.h"

namespace brimsel {

// The kinds of outcome the file list tells apart (each with its own icon and colour), from the
// least to the most serious.
// A duplicate holds the audio of a file that stays (its twin): it is not renamed.
enum class PreviewOutcome { Move, Copy, Unchanged, Skip, Duplicate, Conflict, Fail };

// The companion files the engine reported right after one file (with "Move companion files"):
// its sidecars, its folder's companions or why they stay when it is the folder's last file, and
// the playlists when it is the last file of all, in the engine's order. `Serial` is new whenever
// they change.
struct PreviewCompanions {
  std::uint64_t Serial = 0;
  std::vector<CompanionResult> Results;
};

// What the batch would do with each file of the file list, planned in the background by the
// batch engine's dry run. The window asks for a preview whenever the folder, its files, an
// option or the pattern changes; the request waits a moment (Debounce) so that a burst of
// changes costs one run, and each new request cancels the run before it and drops whatever that
// run still delivers. Results come to the GUI thread in chunks, in list order, and are kept by
// file name, so that the file list can be read again without losing the preview of the files
// that stay. The companion reports of the dry run are kept under the file the engine reported
// just before them: the window shows them under that file and decides nothing about them.
class TPreviewModel : public QObject {
  Q_OBJECT

 public:
  // How long a request waits for the next change before it runs.
  static constexpr int DebounceMs = 150;
  // How many results the worker gathers before it hands them to the GUI thread.
  static constexpr std::size_t ChunkSize = 256;

  explicit TPreviewModel(QObject* parent = nullptr);
  ~TPreviewModel() override;
  TPreviewModel(const TPreviewModel&) = delete;
  TPreviewModel& operator=(const TPreviewModel&) = delete;

  // Plans the files `names` of the folder `folder` with `options` (made a dry run with the
  // skip policy, so that a taken name shows as a conflict) after the debounce.
  void Request(std::string folder, std::vector<std::string> names, BatchOptions options);
  // Drops the preview and any run under way (no valid pattern: nothing can be planned).
  void Clear();

  // The outcome the batch would have for the file `name` of the current folder; null while it
  // is not planned yet.
  const ConvertResult* Find(const std::string& name) const;
  // What the file list shows beside the file `name`; empty while it is not planned yet.
  QString Text(const std::string& name) const;
  // The tooltip of that text: the text itself, or for a duplicate its twin's whole path.
  QString ToolTip(const std::string& name) const;
  // The same for an outcome: the new name relative to the folder, "unchanged", "skip: reason"
  // "conflict: name (reason)" or "duplicate of NAME", in the window's language. With a destination
  // folder
  // (`targetRoot`), a new name below it is shown from the destination's own name on
  // ("Music/Artist/Album/01 - Title.flac").
  static QString Text(const ConvertResult& result, const std::string& folder,
                      const std::string& targetRoot = {});
  // The kind of an outcome: a skip that names a destination is a conflict.
  static PreviewOutcome OutcomeOf(const ConvertResult& result);

  // The companions reported after the file `name`; null when there are none.
  const PreviewCompanions* Companions(const std::string& name) const;
  // Grows whenever the companions of any file change; 0 while there were never any.
  std::uint64_t CompanionSerial() const { return FCompanionSerial; }
  bool HasCompanions() const { return !FCompanions.empty(); }
  // What the file list shows for a companion: its name ("cover.jpg", "scans/01.jpg", or for a
  // folder's companions that stay, "companion files") and its outcome ("Music/Band/Album/
  // cover.jpg", "kept: 1 track of the folder stays", "playlist: 3 entries rewritten", ...).
  QString CompanionName(const CompanionResult& companion) const;
  QString CompanionText(const CompanionResult& companion) const;
  static PreviewOutcome OutcomeOf(const CompanionResult& companion);
  // "+ 3 companion files": the companions of a file beyond those shown one by one.
  static QString MoreCompanions(std::size_t count);

  // Whether the latest request has the outcome of every file.
  bool Ready() const { return FReady; }
  // Grows with every request, run and clearing; a result of a run older than the latest is
  // dropped.
  std::uint64_t Generation() const { return FGeneration; }
  std::size_t Planned() const { return FResults.size(); }

 signals:
  // Some outcomes arrived (a repaint is due).
  void Changed();
  // The latest request has the outcome of every file.
  void Done();

 private:
  struct Pending {
    std::string Folder;
    std::vector<std::string> Names;
    BatchOptions Options;
  };
  // One file's outcome and the companions reported right after it.
  struct Delivered {
    ConvertResult Result;
    std::vector<CompanionResult> Companions;
  };
  void Start();
  void Deliver(std::uint64_t generation, std::vector<Delivered> results, bool last);
  void ClearResults();
  void StopWorker();

  QTimer FDebounce;
  Pending FPending;
  std::string FFolder;      // the folder the results belong to
  std::string FTargetRoot;  // the destination folder they were planned with; empty: none
  std::string FKey;         // the folder and the options the results were planned with
  std::unordered_map<std::string, ConvertResult> FResults;         // by file name
  std::unordered_map<std::string, PreviewCompanions> FCompanions;  // by the file they follow
  std::uint64_t FCompanionSerial = 0;
  std::uint64_t FGeneration = 0;
  bool FReady = false;
  std::shared_ptr<TCancelToken> FCancel;  // of the run under way
  std::thread FWorker;                    // the latest run; it joins the run before it first
};

}  // namespace brimsel
