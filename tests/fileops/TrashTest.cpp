/*
 * Checks how files move into a freedesktop.org style trash and back, against real folders on disk.
 * Most tests create a file through the fixture, call TTrash, then compare the TrashedFile record
 * it fills (Original, File, Info) with what lies in files/ and info/. A success returns true; the
 * failure cases also pin the exact text left in `reason`. The home trash records absolute paths,
 * while a volume's trash records them relative to the volume's top folder. Text of the .trashinfo
 * files is read by line position, so the order of their lines is part of what is pinned.
 */
#include "fileops/Trash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileOperationTestFixture.h"

namespace brimsel {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

class TrashTest : public test::UserHomeTest {
 protected:
  // The lines of a .trashinfo file.
  static std::vector<std::string> InfoLines(const std::string& path) {
    // The index is the line number from 0: the group header, then Path at 1, then DeletionDate.
    // Callers rely on that order when they take element 1.
    std::vector<std::string> lines;
    std::istringstream in(Text(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The decimal user id that ends the name of a user's folder on a volume, for example .Trash-1000
  // for id 1000.
  static std::string Uid() { return std::to_string(::getuid()); }
};

TEST(TrashPathTest, EncodesEveryByteButUnreservedCharactersAndSlash) {
  struct Case {
    const char* Path;
    const char* Encoded;
  };
  // Encoding works on bytes, not characters: the UTF-8 pair C3 BA becomes %C3%BA. A literal % must
  // itself turn into %25, or a decoder would take it for an escape. A relative path stays
  // relative, which the volume trash depends on.
  const Case cases[] = {
      {"/music/Artist - Title.mp3", "/music/Artist%20-%20Title.mp3"},
      {"/a/b_c~d.e", "/a/b_c~d.e"},
      {"/100%/a#b?c&d+e", "/100%25/a%23b%3Fc%26d%2Be"},
      {"/M\xC3\xBAsica/caf\xC3\xA9", "/M%C3%BAsica/caf%C3%A9"},
      {"/tab\there\nnl", "/tab%09here%0Anl"},
      {"rel/x y", "rel/x%20y"},
  };
  for (const Case& c : cases) EXPECT_EQ(TTrash::EncodePath(c.Path), c.Encoded) << c.Path;
}

TEST_F(TrashTest, HomeTrashFollowsXdgDataHome) {
  EXPECT_EQ(TTrash::HomeTrash(), HomeTrash());
  ::unsetenv("XDG_DATA_HOME");
  // The variable is changed between calls within one process, so a value cached from the first
  // call would fail here.
  EXPECT_EQ(TTrash::HomeTrash(), Home() + "/.local/share/Trash");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  // A relative XDG_DATA_HOME counts as unset, so the folder falls back to the default below the
  // home folder.
  EXPECT_EQ(TTrash::HomeTrash(), Home() + "/.local/share/Trash");
}

TEST_F(TrashTest, SendLaysTheFileAndItsInfoInTheHomeTrash) {
  const std::string first = Song("Caf\xC3\xA9 & Bar.mp3", "first");
  TrashedFile trashed;
  std::string reason;
  ASSERT_TRUE(TTrash::Send(first, trashed, reason)) << reason;

  EXPECT_FALSE(Exists(first));
  EXPECT_EQ(trashed.Original, first);
  EXPECT_EQ(trashed.File, HomeTrash() + "/files/Caf\xC3\xA9 & Bar.mp3");
  EXPECT_EQ(trashed.Info, HomeTrash() + "/info/Caf\xC3\xA9 & Bar.mp3.trashinfo");
  EXPECT_EQ(Text(trashed.File), "first");
  const std::vector<std::string> lines = InfoLines(trashed.Info);
  // Fatal on purpose: the lines are indexed next, and a shorter vector would be read past its end.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], "[Trash Info]");
  // The slash is not escaped, so the encoded folder and the encoded name can be joined as text. In
  // the name, the two bytes of the accented letter, the spaces and the ampersand are each escaped.
  EXPECT_EQ(lines[1], "Path=" + TTrash::EncodePath(Music()) + "/Caf%C3%A9%20%26%20Bar.mp3");
  EXPECT_THAT(lines[2],
              MatchesRegex("DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"));
  struct stat info {};
  ASSERT_EQ(::stat(HomeTrash().c_str(), &info), 0);
  // The mask drops the file type bits; what remains must grant access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700U);

  // A second file of the same name gets a name of its own; the first stays as it is.
  const std::string second = Song("Caf\xC3\xA9 & Bar.mp3", "second");
  TrashedFile again;
  ASSERT_TRUE(TTrash::Send(second, again, reason)) << reason;
  // The counter starts at 2 and goes before the extension, so the file keeps its type. The info
  // name repeats the whole new file name.
  EXPECT_EQ(again.File, HomeTrash() + "/files/Caf\xC3\xA9 & Bar.2.mp3");
  EXPECT_EQ(again.Info, HomeTrash() + "/info/Caf\xC3\xA9 & Bar.2.mp3.trashinfo");
  // Only the name in the trash changes; Path still gives the original place, which is the same for
  // both files.
  EXPECT_EQ(InfoLines(again.Info)[1], lines[1]);
  EXPECT_EQ(Text(trashed.File), "first");
  EXPECT_EQ(Text(again.File), "second");
}

// Sends of one name on two threads through one set of routes, kept and moved: every file lies in
// the trash under a name of its own, with the info that names where it was.
TEST_F(TrashTest, SendsOfOneNameOnTwoThreadsEachTakeANameOfTheirOwn) {
  constexpr int PerThread = 40;
  std::vector<std::string> paths;
  for (int i = 0; i < 2 * PerThread; ++i) {
    std::filesystem::create_directories(Music() + "/" + std::to_string(i));
    paths.push_back(Song(std::to_string(i) + "/album.cue", "cue " + std::to_string(i)));
  }
  std::vector<TrashedFile> trashed(paths.size());
  // Not std::vector<bool>: that packs neighbours into shared words, and two threads writing
  // adjacent elements would race. Separate chars are separate memory locations.
  std::vector<char> sent(paths.size(), 0);
  TTrash::Routes routes;
  const auto send = [&](int thread) {
    // Thread 0 takes the even indexes and thread 1 the odd ones, so no element is written twice.
    // With i % 4 < 2 each thread alternates: thread 0 keeps 0, moves 2, keeps 4; thread 1 keeps 1,
    // moves 3, keeps 5.
    for (int i = thread; i < 2 * PerThread; i += 2) {
      const auto at = static_cast<std::size_t>(i);
      std::string reason;
      const TTrash::Way way = i % 4 < 2 ? TTrash::Way::Keep : TTrash::Way::Move;
      sent[at] =
          TTrash::Send(paths[at], trashed[at], reason, way, TTrash::Durability::Later, &routes);
    }
  };
  std::thread other(send, 1);
  send(0);
  // The join must come before the checks, as it makes the other thread's writes visible here.
  other.join();
  std::set<std::string> names;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ASSERT_TRUE(sent[i]) << paths[i];
    names.insert(trashed[i].File);
    EXPECT_EQ(Text(trashed[i].File), "cue " + std::to_string(i));
    EXPECT_EQ(InfoLines(trashed[i].Info)[1], "Path=" + TTrash::EncodePath(paths[i]));
    EXPECT_EQ(Exists(paths[i]), i % 4 < 2) << paths[i];
  }
  // The set drops duplicates, so two files given one trash name would make it smaller than the
  // list of paths.
  EXPECT_EQ(names.size(), paths.size());
  EXPECT_EQ(Names(HomeTrash() + "/info").size(), paths.size());
}

TEST_F(TrashTest, AnOrphanedFileInTheTrashKeepsItsName) {
  // files/ holds a name that info/ does not: the new file must not replace it.
  std::filesystem::create_directories(HomeTrash() + "/files");
  FDir.Write("home/.local/share/Trash/files/a.mp3", "orphan");
  TrashedFile trashed;
  std::string reason;
  ASSERT_TRUE(TTrash::Send(Song("a.mp3", "new"), trashed, reason)) << reason;
  EXPECT_EQ(trashed.File, HomeTrash() + "/files/a.2.mp3");
  EXPECT_EQ(Text(HomeTrash() + "/files/a.mp3"), "orphan");
  // The taken name must leave no info behind: an a.mp3.trashinfo would wrongly describe the
  // orphan.
  EXPECT_THAT(Names(HomeTrash() + "/info"), ElementsAre("a.2.mp3.trashinfo"));
}

TEST_F(TrashTest, VolumeTrashPrefersAValidSharedTrash) {
  struct Case {
    const char* Name;
    int Setup;  // 0: no .Trash, 1: sticky .Trash, 2: .Trash without sticky bit, 3: link to sticky
    bool Shared;
  };
  const Case cases[] = {
      {"none", 0, false}, {"sticky", 1, true}, {"not sticky", 2, false}, {"link", 3, false}};
  for (const Case& c : cases) {
    const std::string top = FDir / c.Name;
    std::filesystem::create_directories(top);
    const std::string shared = top + "/.Trash";
    if (c.Setup == 1 || c.Setup == 2) {
      ASSERT_EQ(::mkdir(shared.c_str(), c.Setup == 1 ? 01777 : 0777), 0);
      // mkdir's mode is cut by the umask, so chmod sets the exact bits the case is about.
      ASSERT_EQ(::chmod(shared.c_str(), c.Setup == 1 ? 01777 : 0777), 0);
    }
    if (c.Setup == 3) {
      const std::string real = top + "/real";
      ASSERT_EQ(::mkdir(real.c_str(), 01777), 0);
      ASSERT_EQ(::chmod(real.c_str(), 01777), 0);
      // The link's target would qualify by itself, so only being a link can rule it out.
      ASSERT_EQ(::symlink(real.c_str(), shared.c_str()), 0);
    }
    std::string trash;
    std::string reason;
    ASSERT_TRUE(TTrash::VolumeTrash(top, trash, reason)) << c.Name << ": " << reason;
    EXPECT_EQ(trash, c.Shared ? shared + "/" + Uid() : top + "/.Trash-" + Uid()) << c.Name;
    struct stat info {};
    // lstat does not follow links, so a link in place of the folder would fail the directory
    // check.
    ASSERT_EQ(::lstat(trash.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700U) << c.Name;
  }
}

TEST_F(TrashTest, VolumeTrashRefusesALinkInPlaceOfItsOwnFolder) {
  const std::string top = FDir / "volume";
  std::filesystem::create_directories(top + "/elsewhere");
  const std::string own = top + "/.Trash-" + Uid();
  ASSERT_EQ(::symlink((top + "/elsewhere").c_str(), own.c_str()), 0);
  std::string trash;
  std::string reason;
  EXPECT_FALSE(TTrash::VolumeTrash(top, trash, reason));
  EXPECT_EQ(reason, "unsafe trash folder: " + own);
}

TEST_F(TrashTest, VolumeTrashInfoNamesThePathFromTheTopFolder) {
  const std::string top = FDir / "volume";
  const std::string file = FDir.Write("volume/Music/Rock/A - B.mp3", "song");
  std::string trash;
  std::string reason;
  ASSERT_TRUE(TTrash::VolumeTrash(top, trash, reason)) << reason;
  TrashedFile trashed;
  // Takes the trash that VolumeTrash prepared; `top` is the prefix removed from the recorded path.
  ASSERT_TRUE(TTrash::SendTo(file, trash, top, trashed, reason)) << reason;
  EXPECT_EQ(trashed.File, trash + "/files/A - B.mp3");
  EXPECT_EQ(InfoLines(trashed.Info)[1], "Path=Music/Rock/A%20-%20B.mp3");
  EXPECT_EQ(Text(trashed.File), "song");
}

TEST_F(TrashTest, AFileOnAnotherFileSystemGoesToItsVolumesTrash) {
  struct stat home {};
  struct stat shm {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(Home().c_str(), &home) != 0 ||
      home.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "/dev/shm is not a separate writable file system here";
  }
  const std::string volumeTrash = "/dev/shm/.Trash-" + Uid();
  // Must be read before the send, which may create the folder: a trash that was already there is
  // the user's and must survive the clean-up.
  const bool trashExisted = Exists(volumeTrash);
  std::string folder = "/dev/shm/brimsel-test-XXXXXX";
  // mkdtemp replaces the X characters in place, so the string must be writable, and holds the real
  // name only afterwards.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  TrashedFile trashed;
  // A destructor cleans up even when a failed ASSERT returns early. Trashed is a reference because
  // Send fills the record later; `trashed` is declared first and so outlives this object.
  struct CleanUp {
    std::string Folder;
    const TrashedFile& Trashed;
    std::string Trash;
    bool Keep;
    ~CleanUp() {
      std::filesystem::remove_all(Folder);
      if (!Trashed.File.empty()) std::filesystem::remove(Trashed.File);
      if (!Trashed.Info.empty()) std::filesystem::remove(Trashed.Info);
      if (!Keep) std::filesystem::remove_all(Trash);
    }
  } cleanUp{folder, trashed, volumeTrash, trashExisted};
  const std::string file = folder + "/A - B.mp3";
  std::filesystem::copy_file(Song("a.mp3", "song"), file);

  std::string reason;
  ASSERT_TRUE(TTrash::Send(file, trashed, reason)) << reason;
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(Text(trashed.File), "song");
  EXPECT_THAT(Names(HomeTrash()), ::testing::IsEmpty());
  // The trash lies at the top of /dev/shm's file system, and Path is relative to that top.
  const std::string trash = std::filesystem::path(trashed.File).parent_path().parent_path();
  const std::string top = std::filesystem::path(trash).parent_path();
  EXPECT_TRUE(trash == top + "/.Trash-" + Uid() || trash == top + "/.Trash/" + Uid()) << trash;
  struct stat topInfo {};
  ASSERT_EQ(::stat(top.c_str(), &topInfo), 0);
  EXPECT_EQ(topInfo.st_dev, shm.st_dev);
  // The + 1 skips the slash after the top folder: with /dev/shm, 8 characters long, the recorded
  // path starts at index 9.
  EXPECT_EQ(InfoLines(trashed.Info)[1], "Path=" + TTrash::EncodePath(file.substr(top.size() + 1)));
}

TEST_F(TrashTest, RestorePutsTheFileBackOnlyWhereTheNameIsFree) {
  const std::string file = Song("a.mp3", "song");
  TrashedFile trashed;
  std::string reason;
  ASSERT_TRUE(TTrash::Send(file, trashed, reason)) << reason;

  Song("a.mp3", "newcomer");
  EXPECT_FALSE(TTrash::Restore(trashed, reason));
  EXPECT_EQ(reason, "the name is taken: " + file);
  EXPECT_EQ(Text(file), "newcomer");
  // A refused restore must leave both halves in the trash, so the same record works again once the
  // name is free.
  EXPECT_TRUE(Exists(trashed.File));
  EXPECT_TRUE(Exists(trashed.Info));

  std::filesystem::remove(file);
  EXPECT_TRUE(TTrash::Restore(trashed, reason)) << reason;
  EXPECT_EQ(Text(file), "song");
  EXPECT_FALSE(Exists(trashed.File));
  EXPECT_FALSE(Exists(trashed.Info));
}

TEST_F(TrashTest, SendFailsForAMissingFile) {
  TrashedFile trashed;
  std::string reason;
  EXPECT_FALSE(TTrash::Send(Music() + "/missing.mp3", trashed, reason));
  EXPECT_EQ(reason, "no such file or folder: " + Music() + "/missing.mp3");
  // A failed send must not leave an info entry for a file that never arrived.
  EXPECT_FALSE(Exists(HomeTrash() + "/info"));
}

}  // namespace
}  // namespace brimsel
