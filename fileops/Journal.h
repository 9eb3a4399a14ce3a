#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UniqueFd.h"

namespace brimsel {

// One completed step of a batch, as recorded in the journal.
struct JournalStep {
  enum class Kind { Move, Copy, Trash, MakeFolder };
  Kind Action = Kind::Move;
  std::string Source;        // Move/Copy: the source name; Trash: the name the file had
  std::string Destination;   // Move/Copy: the new name; Trash: where it lies in the trash
  std::string TrashInfo;     // Trash: the .trashinfo file that describes it
  std::uint64_t Device = 0;  // identity of the file at Destination when the step completed
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
};

// The names of the kinds of step: in a journal line, and on the lines that show a step to a
// person.
struct StepKindName {
  JournalStep::Kind Kind;
  std::string_view Name;
  std::string_view Shown;
};
inline constexpr std::array<StepKindName, 4> StepKindNames{{
    {JournalStep::Kind::Move, "move", "move"},
    {JournalStep::Kind::Copy, "copy", "copy"},
    {JournalStep::Kind::Trash, "trash", "trash"},
    {JournalStep::Kind::MakeFolder, "mkdir", "make folder"},
}};

// One line of the journal as read back: a step of a batch, or the mark that the batch was undone.
struct JournalEntry {
  std::string Batch;
  bool UndoneMark = false;
  JournalStep Step;
};

// The batch journal: $XDG_STATE_HOME/brimsel/journal.jsonl (~/.local/state/brimsel/ by default),
// one JSON line per completed step, each written to the file before the step counts as done, so
// that a killed program leaves every completed step recorded. The lines reach the disk itself in
// groups (at most a fraction of a second apart, and at the end of each batch), as the renames
// they describe do. A torn last line (a crash while writing) is ignored when read.
class TJournal {
 public:
  explicit TJournal(std::string path = DefaultPath());
  ~TJournal();
  TJournal(const TJournal&) = delete;
  TJournal& operator=(const TJournal&) = delete;
  static std::string DefaultPath();
  const std::string& Path() const { return FPath; }

  // Starts a new batch; the steps recorded after it belong to it.
  bool BeginBatch();
  // Appends one completed step of the current batch, written to the file before it returns.
  bool Record(const JournalStep& step);
  // Puts every line written so far on the disk itself.
  bool Sync();

  // Every complete line of the journal that reads as an entry, oldest first (see TUndo).
  std::vector<JournalEntry> Entries() const;
  // Marks a batch as undone, on the disk itself before it returns.
  bool MarkUndone(const std::string& batch);

 private:
  // Appends one line under the journal's lock; `durable` puts it on the disk at once.
  bool Append(const std::string& line, bool durable);

  std::string FPath;
  std::string FBatch;
  TUniqueFd FFile;         // open for appending from the first line of this object on
  std::int64_t FEnd = -1;  // the journal's length after this object's last line
  bool FUnsynced = false;
  std::chrono::steady_clock::time_point FLastSync;
};

}  // namespace brimsel
