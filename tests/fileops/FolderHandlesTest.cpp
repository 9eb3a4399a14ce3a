// The folders a batch keeps open: each opened once, no more than a few dozen at a time, and a
// handle given out stays open and stays with its folder.

#include "fileops/FolderHandles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

namespace fs = std::filesystem;

// The inode of what an open handle or a path stands for; 0 when nothing.
ino_t InodeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(FolderHandlesTest, OpensEachFolderOnceAndKeepsAHandleGivenOutOpen) {
  test::TTempDir dir;
  std::vector<std::string> folders;
  for (int i = 0; i < 80; ++i) {
    folders.push_back(dir / ("folder " + std::to_string(i)));
    fs::create_directories(folders.back());
  }
  TFolderHandles handles;
  const TFolderHandles::Handle first = handles.Folder(folders[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(handles.Folder(folders[0]), first);  // the same handle, not a second open
  for (const std::string& folder : folders) {
    const TFolderHandles::Handle handle = handles.Folder(folder);
    ASSERT_TRUE(handle) << folder;
    EXPECT_EQ(InodeOf(handle->Get()), InodeOf(folder)) << folder;
  }
  // Long left the cache, still open for whoever holds it, and still the same folder.
  EXPECT_EQ(InodeOf(first->Get()), InodeOf(folders[0]));
  const TFolderHandles::Handle again = handles.Folder(folders[0]);
  ASSERT_TRUE(again);
  EXPECT_EQ(InodeOf(again->Get()), InodeOf(folders[0]));
}

TEST(FolderHandlesTest, NoHandleForWhatIsNoFolder) {
  test::TTempDir dir;
  dir.Write("file.mp3", std::string_view("abc"));
  TFolderHandles handles;
  EXPECT_FALSE(handles.Folder(dir / "missing"));
  EXPECT_FALSE(handles.Folder(dir / "file.mp3"));
}

// A folder renamed while the batch holds it: the handle follows the folder, not the name.
TEST(FolderHandlesTest, AHandleStaysWithItsFolderWhenTheFolderIsRenamed) {
  test::TTempDir dir;
  fs::create_directories(dir / "old");
  TFolderHandles handles;
  const TFolderHandles::Handle handle = handles.Folder(dir / "old");
  ASSERT_TRUE(handle);
  const ino_t inode = InodeOf(dir / "old");
  fs::rename(dir / "old", dir / "new");
  EXPECT_EQ(InodeOf(handle->Get()), inode);
  EXPECT_EQ(InodeOf(dir / "new"), inode);
}

}  // namespace
}  // namespace brimsel
