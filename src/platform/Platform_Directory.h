// Files and folders as games manage them: attributes in the Windows sense, searches by mask,
// copying, renaming, deleting and making folders. Paths are Linux paths (already translated).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform_File.h"

namespace zorvex {

// The attribute flags of file_attributes and file_find_first.
enum FileAttribute : int32_t {
  kAttrReadOnly = 1,  // no write permission for us
  kAttrHidden = 2,    // the name starts with '.'
  kAttrSysFile = 4,   // neither a regular file nor a folder (device, FIFO, socket)
  kAttrVolumeId = 8,  // never
  kAttrDirectory = 16,
  kAttrArchive = 32,  // every regular file, as Windows marks every new or changed file
};

// The attributes of the file or folder at path (links followed); -1 when nothing is there.
int32_t FileAttributes(const std::string& path);

// A regular file or anything else that is not a folder.
bool IsFileNotFolder(const std::string& path);
bool IsFolder(const std::string& path);

// The names in the folder of mask_path that match its last component (MatchFileMask), in the
// Windows way of choosing: a name whose attributes hold hidden, system, volume or folder flags
// that `attributes` does not ask for is left out. "." and ".." come with the folders. Sorted
// by folded name, "." and ".." first. UTF-8 names.
std::vector<std::string> FindFiles(const std::string& mask_path, int32_t attributes);

// Copies the file, replacing an existing one all at once; the copy keeps to the scope.
bool CopyFile(const std::string& from, const std::string& to,
              WriteScope scope = WriteScope::kAnywhere);
// Renames a file or folder; an existing target is not replaced (the rename fails), except
// when it is the same file under another letter case.
bool RenameFile(const std::string& from, const std::string& to);
// Deletes a file (not a folder).
bool DeleteFile(const std::string& path);
// Makes the folder and every missing folder above it.
bool CreateFolders(const std::string& path);

}  // namespace zorvex
