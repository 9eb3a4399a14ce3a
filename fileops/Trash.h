#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace brimsel {

// A file laid in a trash: where it was, where it lies now, and the .trashinfo that says so.
struct TrashedFile {
  std::string Original;  // the absolute name the file had
  std::string File;      // its name inside the trash's files/ folder
  std::string Info;      // the .trashinfo in the trash's info/ folder
};

// The desktop trash as freedesktop.org lays it out, which every Linux file manager
// can restore from. Files on the home's file system go to the home trash ($XDG_DATA_HOME/Trash,
// ~/.local/share/Trash by default); files elsewhere go to their volume's own trash at its top
// folder ($topdir/.Trash/$uid when the administrator made a valid .Trash, else
// $topdir/.Trash-$uid). Nothing is ever copied or deleted: a file is only renamed into a trash
// on its own file system. No member throws.
class TTrash {
 public:
  // Moves `path` (a file or a link) into the trash that serves its file system.
  // How a file goes into the trash: moved (its name is free afterwards), or kept (a second name
  // for it in the trash, a hard link, while it keeps its own name until a new file replaces it
  // in one rename: the name never stands empty).
  enum class Way { Move, Keep };
  // When a send's work reaches the disk: before Send returns (the .trashinfo, the trash's two
  // folders and the file's own folder flushed), or later, when the caller flushes the volume
  // for a group of sends (TFileMover::SyncVolume).
  enum class Durability { Now, Later };

  // The trashes that a group of sends goes to, each found and checked once for the group (by
  // the file system it serves) rather than once a file. May be shared by threads.
  class Routes {
   public:
    // The trash folder and its top folder ("" for the home trash) for a file of `device` in the
    // real folder `realFolder`, its three folders checked; false with a reason when none serves.
    bool Find(std::uint64_t device, const std::string& realFolder, std::string& trash,
              std::string& topdir, std::string& reason);

   private:
    struct Route {
      std::string Trash;
      std::string Topdir;
    };
    std::mutex FMutex;
    std::map<std::uint64_t, Route> FKnown;
  };

  // With `routes`, the trash is looked up there (a group of sends); without, found afresh.
  static bool Send(const std::string& path, TrashedFile& trashed, std::string& reason,
                   Way way = Way::Move, Durability durability = Durability::Now,
                   Routes* routes = nullptr);
  // Finds the file that had the name `path` (device and inode as given) in the trash that serves
  // its file system, where Send would have put it; false when it is not there.
  static bool Find(const std::string& path, std::uint64_t device, std::uint64_t inode,
                   TrashedFile& found);
  // Puts a trashed file back under its original name (never replacing a file there) and removes
  // its .trashinfo.
  static bool Restore(const TrashedFile& trashed, std::string& reason);
  // Takes back a send made a moment ago whose step goes no further: a second name (Way::Keep)
  // and its .trashinfo are removed, a moved file goes back under its name.
  static void TakeBack(const TrashedFile& trashed, Way way);

  // The home trash folder (it may not exist yet).
  static std::string HomeTrash();
  // The trash of the volume whose top folder is `topdir`, created when missing: `trash` is
  // "$topdir/.Trash/$uid" when "$topdir/.Trash" is a real folder (no link) with the sticky bit,
  // else "$topdir/.Trash-$uid". False when neither is usable.
  static bool VolumeTrash(const std::string& topdir, std::string& trash, std::string& reason);
  // Moves `path` into the given trash folder. Its .trashinfo gives the original name absolute
  // when `topdir` is empty (the home trash) and relative to `topdir` otherwise.
  static bool SendTo(const std::string& path, const std::string& trash, const std::string& topdir,
                     TrashedFile& trashed, std::string& reason, Way way = Way::Move,
                     Durability durability = Durability::Now);

  // Percent-encodes a path for the Path key of a .trashinfo (every byte but the unreserved
  // characters and "/").
  static std::string EncodePath(std::string_view path);
};

}  // namespace brimsel
