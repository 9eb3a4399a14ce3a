#include "fileops/RewriteGroup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/FileOperationState.h"
#include "fileops/Journal.h"
#include "fileops/TemporaryFile.h"
#include "fileops/Trash.h"
#include "platform/FdIo.h"
#include "platform/FileLook.h"
#include "platform/StepWorkers.h"

// Rewrites made as a group (the playlists and cue sheets that follow a batch): the steps of all
// of them made phase by phase, so that the journal is written once a group and the disk waited
// for once a group and volume, rather than several times for every file. Each rewrite keeps its
// own two steps (the old file to the trash, the new one under its name), numbered as one
// rewrite after another would number them, and succeeds or fails on its own.

namespace brimsel {

namespace {

// One rewrite of a group on its way.
struct Pending {
  explicit Pending(FileRewrite& request) : Request(&request) {}

  FileRewrite* Request;
  FileIdentity Old;  // the file it replaces, as looked at when the group began
  unsigned Mode = 0;
  TTemporaryFile Output;  // the new bytes, under a hidden name beside the old file
  TrashedFile Trashed;
  bool Kept = false;  // the old file entered the trash as a second name, keeping its own
  std::uint64_t TrashStep = 0;
  std::uint64_t WriteStep = 0;
  bool Live = true;  // no step of it has failed
  // Whether the new bytes are in the new file (NotWritten says why not). The trash waits for
  // it, so that only a rewrite whose new file is there sends its old file.
  enum class Writing { Under, Written, Failed };
  std::atomic<Writing> Write{Writing::Under};
  std::string NotWritten;
  bool Sent = false;    // the old file is in the trash
  std::string NotSent;  // why it is not

  const std::string& Path() const { return Request->Path; }
  void Fail(std::string reason) {
    Live = false;
    Request->Result.Outcome = FileOpOutcome::Failed;
    Request->Result.Reason = std::move(reason);
  }
};

// The journal's two intents of a rewrite: the old file to the trash, and the write that
// replaces it. Both name the old file: while it is still at its name, neither was made.
void AddIntents(const Pending& rewrite, std::vector<JournalStep>& steps) {
  JournalStep trash;
  trash.Action = JournalStep::Kind::Trash;
  trash.Source = rewrite.Path();
  trash.Device = rewrite.Old.Device;
  trash.Inode = rewrite.Old.Inode;
  trash.Birth = rewrite.Old.Birth;
  JournalStep write = trash;
  write.Action = JournalStep::Kind::Write;
  write.Source.clear();
  write.Destination = rewrite.Path();
  steps.push_back(std::move(trash));
  steps.push_back(std::move(write));
}

// Makes `each` of the rewrites still live, on `threads` threads (the calling one among them;
// with one, in turn on it alone).
void Spread(unsigned threads, std::deque<Pending>& pending,
            const std::function<void(Pending&)>& each) {
  TStepWorkers(threads).Run(pending.size(), [&](std::size_t i) {
    if (pending[i].Live) each(pending[i]);
  });
}

}  // namespace

FileOpResult TFileOperation::Rewrite(const std::string& path, std::string_view bytes) {
  FileRewrite one{path, bytes, {}};
  RewriteAll(std::span(&one, 1));
  return one.Result;
}

std::size_t RewriteGroupSize() {
  // Half of the descriptors the process may hold (the rest stay for the batch's folders, its
  // journal and its listings), within bounds.
  rlimit limit{};
  const std::size_t open =
      ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
          ? static_cast<std::size_t>(limit.rlim_cur)
          : 1024;
  return std::clamp<std::size_t>(open / 2, MinRewriteGroup, MaxRewriteGroup);
}

void TFileOperation::RewriteAll(std::span<FileRewrite> rewrites) {
  const std::size_t size = RewriteGroupSize();
  for (std::size_t start = 0; start < rewrites.size(); start += size) {
    RewriteGroup(rewrites.subspan(start, std::min(size, rewrites.size() - start)));
  }
}

void TFileOperation::RewriteGroup(std::span<FileRewrite> group) {
  State& state = *FState;
  std::deque<Pending> pending;
  std::string reason;

  // The checks of each old file.
  for (FileRewrite& rewrite : group) {
    rewrite.Result = FileOpResult{};
    rewrite.Result.Destination = rewrite.Path;
    Pending& one = pending.emplace_back(rewrite);
    // A dry run sees the disk with its own plan over it; a real run looks at the disk once.
    FileLook look;
    const bool present = state.Settings.DryRun
                             ? state.View.Look(rewrite.Path).Present
                             : LookAt(AT_FDCWD, rewrite.Path.c_str(), AT_SYMLINK_NOFOLLOW, look);
    if (!present) {
      one.Fail("no longer there: " + rewrite.Path);
      continue;
    }
    if (!state.View.MayChange(TFileMover::ParentOf(rewrite.Path), reason)) {
      one.Fail(reason);
      continue;
    }
    if (state.Settings.DryRun) {
      if (state.View.Look(rewrite.Path).Folder) one.Fail("not a regular file: " + rewrite.Path);
      continue;
    }
    if (!S_ISREG(look.Mode)) {
      one.Fail("not a regular file: " + rewrite.Path);
      continue;
    }
    one.Old = TFileMover::IdentityOf(look);
    one.Mode = look.Mode;
  }
  if (state.Settings.DryRun) {
    for (Pending& one : pending) {
      if (one.Live) one.Request->Result.Outcome = FileOpOutcome::Done;
    }
    return;
  }
  const auto live = [&pending](auto&& each) {
    for (Pending& one : pending) {
      if (one.Live) each(one);
    }
  };

  // Every intent in one write of the journal, before any step is made; a journal that cannot
  // take them leaves every file of the group as it was.
  if (state.Settings.Journal != nullptr) {
    std::vector<JournalStep> steps;
    live([&steps](Pending& one) { AddIntents(one, steps); });
    if (steps.empty()) return;
    std::uint64_t number = state.Settings.Journal->NoteGroup(steps);
    if (number == 0) {
      live([](Pending& one) { one.Fail(NotJournaled); });
      return;
    }
    live([&number](Pending& one) {
      one.TrashStep = number++;
      one.WriteStep = number++;
    });
  }

  // What a failure after the trash leaves: the old file under its name again, nothing in the
  // trash.
  const auto takeBack = [&state](Pending& one, std::string why) {
    state.Drop(one.WriteStep);
    TTrash::TakeBack(one.Trashed, one.Kept ? TTrash::Way::Keep : TTrash::Way::Move);
    state.Drop(one.TrashStep);
    one.Fail(std::move(why));
  };

  // The new bytes, each file in its own folder, and then each old file to the trash, kept at its
  // name where the volume allows a second one. Where the batch has threads both go on at once:
  // the new files on up to MaxRewriteThreads side by side, and on up to MaxTrashThreads others
  // the old file of each rewrite whose new file is written (one lays an info file while the
  // other links a file: each of the trash's two folders takes one change at a time). A write
  // that fails (a full disk) leaves its old file where it was, and its volume's trash untouched.
  const unsigned threads = std::min(state.Settings.Threads, MaxRewriteThreads + MaxTrashThreads);
  const unsigned trashThreads = std::min(MaxTrashThreads, threads / 2);
  const unsigned writeThreads = std::max(1U, threads - trashThreads);
  // The descriptors the new files hold until they are named (and those the sends hold a
  // moment), reserved before threads start.
  if (threads > 1) ReserveDescriptors(pending.size() + 2 * MaxTrashThreads);
  TTrash::Routes routes;
  const auto send = [&] {
    Spread(std::max(1U, trashThreads), pending, [&routes](Pending& one) {
      one.Write.wait(Pending::Writing::Under);
      if (one.Write.load() != Pending::Writing::Written) return;
      one.Kept = TTrash::Send(one.Path(), one.Trashed, one.NotSent, TTrash::Way::Keep,
                              TTrash::Durability::Later, &routes);
      one.Sent = one.Kept || TTrash::Send(one.Path(), one.Trashed, one.NotSent, TTrash::Way::Move,
                                          TTrash::Durability::Later, &routes);
    });
  };
  {
    std::optional<std::jthread> sender;
    if (trashThreads > 0 && pending.size() > 1) sender.emplace(send);
    Spread(writeThreads, pending, [](Pending& one) {
      const bool written = one.Output.Open(TFileMover::ParentOf(one.Path()), one.NotWritten) &&
                           one.Output.Write(one.Request->Bytes, one.Mode, one.NotWritten);
      one.Write.store(written ? Pending::Writing::Written : Pending::Writing::Failed);
      one.Write.notify_all();
    });
    if (!sender) send();
  }
  live([&](Pending& one) {
    if (one.Sent) return;
    state.Drop(one.TrashStep);
    state.Drop(one.WriteStep);
    one.Fail(one.Write.load() == Pending::Writing::Written
                 ? "cannot move the old file to the trash: " + one.NotSent
                 : std::move(one.NotWritten));
  });

  // The new files and the old ones in the trash on the disk before any name changes hands: one
  // flush of each volume for the whole group, where a flush of each file and folder would wait
  // several times a file.
  std::map<std::uint64_t, std::string> volumes;  // a folder of each, by device
  live([&volumes](Pending& one) {
    volumes.emplace(one.Old.Device, TFileMover::ParentOf(one.Path()));
  });
  for (const auto& [device, folder] : volumes) {
    if (TFileMover::SyncVolume(folder, reason)) continue;
    live([&, device = device](Pending& one) {
      if (one.Old.Device == device) takeBack(one, reason);
    });
  }

  // The new files take their names. A rename is atomic and reaches the disk with the file
  // system's next commit, as a move's does; the bytes it names are there already.
  live([&](Pending& one) {
    // Another program may have put a file of its own at the name since the group began: the
    // rename would replace it, and it is in no trash.
    if (one.Kept && !TFileMover::StillTheFile(one.Path(), one.Old)) {
      takeBack(one, "the file changed meanwhile: " + one.Path());
      return;
    }
    reason.clear();
    const TFileMover::Status named =
        one.Kept ? (one.Output.NameOver(one.Path(), reason, false) ? TFileMover::Status::Done
                                                                   : TFileMover::Status::Failed)
                 : one.Output.Name(one.Path(), reason, false);
    if (named != TFileMover::Status::Done) {
      takeBack(one, named == TFileMover::Status::Occupied
                        ? "the name was taken meanwhile: " + one.Path()
                        : reason);
    }
  });

  // The completions, in the order of the steps.
  live([&state](Pending& one) {
    FileOpResult& result = one.Request->Result;
    result.Outcome = FileOpOutcome::Done;
    // The trash holds the old file itself (a second name, or the file moved), and the name
    // the new file that this group wrote and renamed there.
    const FileIdentity written = TFileMover::IdentityOf(one.Output.Opened());
    if (!state.Complete(one.TrashStep, JournalStep::Kind::Trash, one.Path(), one.Trashed.File,
                        one.Trashed.Info, {}, false, &one.Old) ||
        !state.Complete(one.WriteStep, JournalStep::Kind::Write, {}, one.Path(), {}, {}, false,
                        &written)) {
      result.Reason = NotCompleted;
    }
  });
}

}  // namespace brimsel
