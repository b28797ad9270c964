/*
 * Holds the included-file list read from the game data and carries out its exports and removals.
 * ReadSection fills files, then ExportAtStart runs Export on each. Export sets exported only after
 * a successful write, and Remove checks that flag, so RemoveAtEnd deletes only files this run
 * wrote. The by-name script functions locate a file with Find and IncludedFile and report a
 * missing name through the sink. secure_mode must be set before exporting, since Export and Remove
 * both consult it.
 */
#include "runner/DataNew_Main.h"

#include <filesystem>

#include "platform/Platform_Path.h"
#include "runner/Support_Read.h"

namespace zorvex {

bool CIncludedFiles::ReadSection(CStream& s) {
  files.clear();
  if (s.ReadInt() != kSectionVersion) return false;
  int32_t count;
  // The smallest record: eleven int32-sized fields (empty strings, no data).
  if (!ReadCount(s, 4 * 11, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    CDataFile f;
    if (!f.ReadFrom(s)) {
      // A bad record also drops the records already read, so a failed section never leaves a
      // partial list.
      files.clear();
      return false;
    }
    files.push_back(std::move(f));
  }
  return true;
}

void CIncludedFiles::WriteSection(CStream& s) const {
  s.WriteInt(kSectionVersion);
  s.WriteInt(static_cast<int32_t>(files.size()));
  for (const CDataFile& f : files)
    f.WriteTo(s);
}

int32_t CIncludedFiles::Find(std::string_view name) const {
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].file_name == name) return static_cast<int32_t>(i);
  return -1;
}

std::string CIncludedFiles::TargetPath(const CDataFile& f) const {
  switch (f.export_mode) {
    case CDataFile::kTempDirectory:
      // Paths are joined in the game's backslash form and then converted; with mode 2 the bare
      // file name lands in the working directory.
      return TranslatePath(ToGamePath(temp_directory) + "\\" + f.file_name);
    case CDataFile::kWorkingDirectory:
      return TranslatePath(f.file_name);
    case CDataFile::kFolder:
      return TranslatePath(f.export_folder + "\\" + f.file_name);
    default:
      return {};
  }
}

bool CIncludedFiles::Export(CDataFile& f, const IncludedFileErrorSink& report) {
  if (!f.stored) return false;
  // Mode 0 succeeds before the secure checks, so a file that is never exported is never reported.
  if (f.export_mode == CDataFile::kNoExport) return true;
  if (secure_mode && NameHasFolder(f.file_name)) {
    if (report) report(std::string(kSecureNameMessage) + f.file_name);
    return false;
  }
  if (f.export_mode == CDataFile::kFolder) {
    if (secure_mode) {
      if (report) report(kSecureFolderMessage);
      return false;
    }
    std::error_code ec;
    // Errors creating the folder are ignored here; only the write's result counts.
    std::filesystem::create_directories(TranslatePath(f.export_folder), ec);
  }
  std::string target = TargetPath(f);
  if (target.empty()) return false;
  // Under secure mode the working folder's file is written as a game's own are.
  const bool confined = secure_mode && f.export_mode == CDataFile::kWorkingDirectory;
  bool ok = f.WriteTo(target, confined ? WriteScope::kWorkingFolder : WriteScope::kAnywhere);
  if (ok) f.exported = true;
  // The bytes are freed even when the write failed, so a later export of this file returns false.
  if (f.free_after_export) f.Discard();
  return ok;
}

bool CIncludedFiles::Remove(const CDataFile& f) {
  if (!f.remove_at_end) return true;
  if (secure_mode && NameHasFolder(f.file_name)) return false;
  if (f.export_mode == CDataFile::kNoExport) return true;
  if (f.export_mode == CDataFile::kFolder && secure_mode) return false;
  std::string target = TargetPath(f);
  if (target.empty()) return false;
  // A file that Export did not write this run is left on disk and still counts as success.
  if (!f.exported) return true;
  std::error_code ec;
  return std::filesystem::remove(target, ec);
}

bool CIncludedFiles::ExportAtStart(const IncludedFileErrorSink& report) {
  for (CDataFile& f : files)
    Export(f, report);
  return true;
}

void CIncludedFiles::RemoveAtEnd() {
  for (const CDataFile& f : files)
    Remove(f);
}

void CIncludedFiles::ExportByName(std::string_view name, const IncludedFileErrorSink& report) {
  CDataFile* f = IncludedFile(Find(name));
  if (!f) {
    if (report) report(kExportMissingMessage);
    return;
  }
  Export(*f, report);
}

void CIncludedFiles::ExportToLocation(std::string_view name, std::string_view location,
                                      const IncludedFileErrorSink& report) {
  CDataFile* f = IncludedFile(Find(name));
  if (!f) {
    if (report) report(kExportMissingMessage);
    return;
  }
  if (secure_mode) {
    if (report) report(kSecureLocationMessage);
    return;
  }
  f->WriteTo(TranslatePath(location));
}

void CIncludedFiles::DiscardByName(std::string_view name, const IncludedFileErrorSink& report) {
  CDataFile* f = IncludedFile(Find(name));
  if (!f) {
    if (report) report(kDiscardMissingMessage);
    return;
  }
  f->Discard();
}

}  // namespace zorvex
