/*
 * Maps POSIX stat results onto Windows-style attribute flags and builds the folder operations
 * games call on them. AttributesOf turns one stat into flags. FindFiles splits the path into a
 * folder and a mask, matches each entry and drops entries whose flags were not asked for, then
 * sorts the result. Copying goes through the atomic file writer. Renaming refuses to replace an
 * existing target.
 */
#include "platform/Platform_Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"

namespace zorvex {

namespace {

int32_t AttributesOf(const struct stat& st, std::string_view name) {
  int32_t a = 0;
  // Only one permission class counts, as the kernel picks it: owner first, then group, then
  // others; a file owned by another user in our group is judged by S_IWGRP.
  const bool ours = st.st_uid == ::geteuid();
  const bool group = !ours && st.st_gid == ::getegid();
  const mode_t write_bit = ours ? S_IWUSR : group ? S_IWGRP : S_IWOTH;
  if ((st.st_mode & write_bit) == 0) a |= kAttrReadOnly;
  // "." and ".." are never hidden; they are still directories, though.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= kAttrHidden;
  // Anything that is neither a folder nor a regular file, such as a link left dangling, a FIFO or
  // a device, is a system file.
  if (S_ISDIR(st.st_mode))
    a |= kAttrDirectory;
  else if (S_ISREG(st.st_mode))
    a |= kAttrArchive;
  else
    a |= kAttrSysFile;
  return a;
}

std::string LastName(const std::string& path) {
  std::string p = path;
  // Trailing slashes go, but "/" itself is kept; "a/b/" yields "b".
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The folded form names are sorted by, so the order does not depend on the directory.
std::string SortKey(const std::string& name) {
  std::string k = name;
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return k;
}

}  // namespace

int32_t FileAttributes(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return AttributesOf(st, LastName(path));
}

bool IsFileNotFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FindFiles(const std::string& mask_path, int32_t attributes) {
  std::vector<std::string> found;
  const size_t slash = mask_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : mask_path.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? mask_path : mask_path.substr(slash + 1);
  if (mask.empty()) return found;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return found;
  const int dir_fd = ::dirfd(d);
  // With attributes 0, hidden, system and folder entries are all left out, "." and ".." included.
  const int32_t excluded =
      ~attributes & (kAttrHidden | kAttrSysFile | kAttrVolumeId | kAttrDirectory);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (!MatchFileMask(mask, name)) continue;
    struct stat st;
    // A dangling link fails the first call and is then described by the link itself; entries
    // failing both are skipped.
    if (::fstatat(dir_fd, name.c_str(), &st, 0) != 0 &&
        ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if ((AttributesOf(st, name) & excluded) != 0) continue;
    found.push_back(name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    const bool dots_a = a == "." || a == "..", dots_b = b == "." || b == "..";
    if (dots_a != dots_b) return dots_a;
    const std::string ka = SortKey(a), kb = SortKey(b);
    // Names that fold alike fall back to byte order, so "A" comes before "a".
    return ka != kb ? ka < kb : a < b;
  });
  return found;
}

bool CopyFile(const std::string& from, const std::string& to, WriteScope scope) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(from, bytes) != FileResult::kOk) return false;
  return WriteFileAtomically(to, bytes, scope);
}

bool RenameFile(const std::string& from, const std::string& to) {
  struct stat a, b;
  if (::lstat(from.c_str(), &a) != 0) return false;
  // An existing target passes only when it is the same inode, which a case-insensitive file system
  // gives for "file" and "FILE".
  if (::lstat(to.c_str(), &b) == 0) {
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;  // the same file in another letter case
  }
  // RENAME_NOREPLACE makes the existence check and the rename one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the flag: the check above has to do.
  return errno == EINVAL && ::rename(from.c_str(), to.c_str()) == 0;
}

bool DeleteFile(const std::string& path) {
  return !IsFolder(path) && ::unlink(path.c_str()) == 0;
}

bool CreateFolders(const std::string& path) {
  std::error_code ec;
  // The error is ignored; the result comes from IsFolder, so a folder that already exists counts
  // as success.
  std::filesystem::create_directories(path, ec);
  return IsFolder(path);
}

}  // namespace zorvex
