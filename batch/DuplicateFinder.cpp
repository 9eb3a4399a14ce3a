/*
 * Answers, for each planned move, whether the destination folder already holds the same audio,
 * narrowing from cheap to costly: the folder's files, those with the source's shape key, equal
 * shapes, and last equal identities. What is learnt of a file is kept in one shared record found
 * by its path, while each folder's view joins what was read ahead with what the batch changed
 * since. The answers hold only if every move or copy is told through Went before the next file is
 * looked up; grouped moves are told through Pending until they are made.
 */
#include "batch/DuplicateFinder.h"

#include <algorithm>
#include <unordered_set>

#include "batch/FileList.h"
#include "batch/FolderEntries.h"
#include "fileops/FileOperation.h"
#include "platform/PathText.h"

namespace brimsel {

TDuplicateFinder::TDuplicateFinder(const TFileList& files, DuplicatePolicy policy, unsigned threads)
    : FFiles(files), FPolicy(policy), FAhead(files), FThreads(threads == 0 ? 1 : threads) {
  FSounds.reserve(files.Count());
}

TDuplicateFinder::SoundPointer TDuplicateFinder::SoundOf(const std::string& path) {
  // A new path gets a null pointer here, filled below. Records are shared, so one dropped from
  // this map lives on in the folder entries that hold it.
  SoundPointer& sound = FSounds[path];
  if (!sound) sound = std::make_shared<Sound>();
  return sound;
}

TDuplicateFinder::SoundPointer TDuplicateFinder::SourceOf(const ConvertPlan& plan) {
  SoundPointer sound = SoundOf(plan.Source);
  // A shape already read is kept. A plan that found no identity kind still counts as read, so the
  // file is not opened again for its shape.
  if (!sound->ShapeRead && plan.SourceShapeRead) {
    sound->ShapeRead = true;
    sound->HasShape = plan.SourceShape.Kind != AudioIdentityKind::None;
    sound->Shape = plan.SourceShape;
  }
  return sound;
}

const AudioShape* TDuplicateFinder::ShapeOf(Sound& sound, const std::string& path) {
  if (!sound.ShapeRead) {
    // Set before the read, so a file that yields no shape is not tried again.
    sound.ShapeRead = true;
    sound.HasShape = ReadAudioShape(path, sound.Shape);
  }
  return sound.HasShape ? &sound.Shape : nullptr;
}

const AudioIdentity& TDuplicateFinder::IdentityOf(Sound& sound, const std::string& path) {
  if (!sound.IdentityRead) {
    sound.IdentityRead = true;
    ReadAudioIdentity(path, sound.Identity);
  }
  return sound.Identity;
}

void TDuplicateFinder::Enter(Folder& folder, const std::string& path, SoundPointer sound) {
  const AudioShape* shape = ShapeOf(*sound, path);
  // A file without a shape is left out and so can't become a twin. `shape` points into the record,
  // which the new entry keeps alive after `sound` is moved from.
  if (shape != nullptr) folder.ByShape.emplace(ShapeKey(*shape), Entry{path, std::move(sound)});
}

void TDuplicateFinder::Leave(Folder& folder, const std::string& path, const Sound& sound) {
  if (!sound.HasShape) return;
  auto [at, end] = folder.ByShape.equal_range(ShapeKey(sound.Shape));
  for (; at != end; ++at) {
    // Different files, even of different shapes, may share a key, so the path picks the entry. The
    // loop ends with the erase, which invalidates `at`.
    if (at->second.Path == path) {
      folder.ByShape.erase(at);
      return;
    }
  }
}

void TDuplicateFinder::AheadLeft(Folder& folder, const std::string& path) {
  std::size_t index = 0;
  // Does nothing when the folder was not read ahead or the name was not in it, as for a file the
  // batch brought under a new name.
  if (folder.Ahead != nullptr && TFolderShapes::IndexOf(*folder.Ahead, FileNameOf(path), index)) {
    folder.AheadGone[index] = true;
  }
}

TDuplicateFinder::Folder& TDuplicateFinder::Listed(const std::string& folder) {
  Folder& found = FFolders[folder];
  if (found.Listed) return found;
  found.Listed = true;
  // What the planning threads read ahead, less the files this batch moved out of it since and
  // those it put another file in the place of. The files' entries are made only where a source
  // of their shape looks at them.
  found.Ahead = FAhead.Finished(folder);
  if (found.Ahead != nullptr) {
    found.AheadGone.assign(found.Ahead->Names.size(), false);
    for (const std::string& path : found.Changed) AheadLeft(found, path);
    found.Changed = {};
    return found;
  }
  // A folder nobody read ahead is read now rather than through the batch's listings, in which
  // files this batch moved out of it are still there; a file the batch put there (in a dry run,
  // only there in the batch's view) is known already.
  std::unordered_set<std::string> known(found.Changed.begin(), found.Changed.end());
  // Went enters arrivals even before a folder is listed; without this they would be entered a
  // second time when found on disk.
  for (const auto& [key, entry] : found.ByShape) known.insert(entry.Path);
  found.Changed = {};
  std::vector<std::pair<std::string, SoundPointer>> listed;
  for (const FolderEntry& entry : ReadFolder(folder).Entries) {
    if (entry.Folder || entry.Link || !FFiles.IsListedName(entry.Name)) continue;
    std::string path = JoinPath(folder, entry.Name);
    if (known.contains(path)) continue;
    // Records are made here, on the calling thread, because this may insert into FSounds. The
    // workers then only fill records that exist, each a different one, and need no lock.
    SoundPointer sound = SoundOf(path);
    listed.emplace_back(std::move(path), std::move(sound));
  }
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (!listed[i].second->ShapeRead) todo.push_back(i);
  }
  // Their shapes, on the threads.
  const auto read = [&](std::size_t t) {
    const auto& [path, sound] = listed[todo[t]];
    ShapeOf(*sound, path);
  };
  // One file is read on the calling thread, without starting workers for it.
  if (todo.size() == 1) {
    read(0);
  } else if (!todo.empty()) {
    if (!FWorkers) FWorkers.emplace(FThreads);
    FWorkers->Run(todo.size(), read);
  }
  // The shapes are read by now, so this only fills the multimap, which the workers never touch.
  for (auto& [path, sound] : listed) Enter(found, path, std::move(sound));
  return found;
}

std::string TDuplicateFinder::FirstTwin(const ConvertPlan& plan, Sound& sound,
                                        const AudioShape& shape,
                                        const std::vector<Entry>& candidates) {
  for (const Entry& entry : candidates) {
    if (entry.Path == plan.Source) continue;
    Sound& candidate = *entry.Of;
    // These tests come before the identities because those cost a whole read. The shapes are
    // compared in full since equal keys don't prove equal shapes.
    if (candidate.Duplicate || !candidate.HasShape || !(candidate.Shape == shape)) continue;
    if (IdentityOf(sound, plan.Source) == IdentityOf(candidate, entry.Path)) return entry.Path;
  }
  return {};
}

std::string TDuplicateFinder::TwinOf(const ConvertPlan& plan) {
  const SoundPointer sound = SourceOf(plan);
  const std::string name = FolderOf(plan.Destination);
  Folder& folder = Listed(name);
  // A folder with nothing to compare is settled before the source's shape is read.
  if (folder.ByShape.empty() && (folder.Ahead == nullptr || folder.Ahead->Keys.empty())) return {};
  const AudioShape* shape = ShapeOf(*sound, plan.Source);
  if (shape == nullptr) return {};
  const std::uint64_t key = ShapeKey(*shape);
  // The files there before the batch first, as read ahead, then those the batch put there.
  std::vector<Entry> candidates;
  if (folder.Ahead != nullptr) {
    const bool sourceHere = FolderOf(plan.Source) == name;
    const std::string sourceName = FileNameOf(plan.Source);
    for (const auto& [same, index] : TFolderShapes::WithKey(*folder.Ahead, key)) {
      if (folder.AheadGone[index]) continue;
      // In a rename within one folder the source is among the files read ahead; it is passed over
      // before a record is looked up for it.
      if (sourceHere && folder.Ahead->Names[index] == sourceName) continue;
      std::string path = JoinPath(name, folder.Ahead->Names[index]);
      SoundPointer candidate = SoundOf(path);
      if (!candidate->ShapeRead) {
        // Hands the shape read ahead to the record, so that the candidate's headers are not read
        // again.
        candidate->ShapeRead = true;
        candidate->HasShape = folder.Ahead->Shapes[index].Has;
        candidate->Shape = folder.Ahead->Shapes[index].Value;
      }
      candidates.push_back(Entry{std::move(path), std::move(candidate)});
    }
  }
  const auto [at, end] = folder.ByShape.equal_range(key);
  for (auto entry = at; entry != end; ++entry) candidates.push_back(entry->second);
  if (candidates.empty()) return {};
  return FirstTwin(plan, *sound, *shape, candidates);
}

ConvertResult TDuplicateFinder::Settle(const std::string& source, const std::string& twin,
                                       TFileOperation& operation) {
  ConvertResult result;
  result.Source = source;
  result.Destination = twin;
  result.Action = ConvertAction::Skipped;
  result.Duplicate = true;
  if (FPolicy == DuplicatePolicy::Trash) {
    const FileOpResult done = operation.Trash(source, twin);
    // A failed trash returns before the record is marked, so the file, still in place, can be a
    // twin for later ones.
    if (done.Outcome != FileOpOutcome::Done) {
      result.Action = ConvertAction::Failed;
      result.Duplicate = false;
      result.Reason = done.Reason;
      return result;
    }
    result.Trashed = true;
  }
  SoundOf(source)->Duplicate = true;
  return result;
}

void TDuplicateFinder::Went(const std::string& source, const std::string& destination,
                            bool copied) {
  // Held here because the erase below drops the map's own reference. After a move from a/x.flac to
  // b/y.flac, b's entry carries the same record, with any identity already read for it.
  const SoundPointer sound = SoundOf(source);
  if (!copied) {
    FSounds.erase(source);
    const std::string folder = FolderOf(source);
    const auto from = FFolders.find(folder);
    if (from != FFolders.end() && from->second.Listed) {
      Leave(from->second, source, *sound);
      AheadLeft(from->second, source);
    } else if (from != FFolders.end() || FAhead.Has(folder)) {
      // A folder read ahead and not listed yet holds it still in what was read.
      FFolders[folder].Changed.push_back(source);
    }
  }
  // Looked up only after the source side is finished: this may insert a folder, and a rehash would
  // invalidate `from`.
  Folder& to = FFolders[FolderOf(destination)];
  // A file read ahead at its name is another file.
  if (to.Listed) {
    AheadLeft(to, destination);
  } else {
    to.Changed.push_back(destination);
  }
  // Comes after the source was taken out, so a rename within one folder leaves just the new path
  // in it.
  Enter(to, destination, sound);
}

void TDuplicateFinder::Pending(const ConvertPlan& plan) {
  const SoundPointer sound = SourceOf(plan);
  const AudioShape* shape = ShapeOf(*sound, plan.Source);
  if (shape == nullptr) return;  // nobody's twin: it decides nothing
  FPending.push_back(Move{FolderOf(plan.Source), FolderOf(plan.Destination), *shape});
}

bool TDuplicateFinder::AwaitsPending(const ConvertPlan& plan) const {
  if (FPending.empty()) return false;
  // Answering true costs only an earlier group, while a guess of false could miss a twin.
  if (!plan.SourceShapeRead) return true;  // a shape not known yet: the group is made first
  if (plan.SourceShape.Kind == AudioIdentityKind::None) return false;
  const std::string folder = FolderOf(plan.Destination);
  return std::any_of(FPending.begin(), FPending.end(), [&](const Move& move) {
    // With a move from A to B waiting, a plan of equal shape bound for B waits because the
    // arriving file may be its twin, and one bound for A because the leaving file must not be
    // taken for one. A plan bound for C goes on.
    return move.Shape == plan.SourceShape && (move.From == folder || move.To == folder);
  });
}

}  // namespace brimsel
