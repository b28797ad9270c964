/*
 * Serializes one included-file record to and from a CStream, writes its held bytes to a disk path,
 * and frees them. The two stream methods must keep one field order, and both carry the data block
 * only when stored and data_present are both set.
 */
#include "runner/DataNew_Class.h"

#include <filesystem>

#include "platform/Platform_File.h"

namespace zorvex {

bool CDataFile::ReadFrom(CStream& s) {
  // Resetting first means a wrong version gives false with a default record, not a half-read one.
  Clear();
  if (s.ReadInt() != kRecordVersion) return false;
  file_name = s.ReadString();
  source_path = s.ReadString();
  stored = s.ReadBool();
  included_size = s.ReadInt();
  data_present = s.ReadBool();
  if (stored && data_present) data = std::move(s.ReadCompressedBlock()->Bytes());
  export_mode = s.ReadInt();
  export_folder = s.ReadString();
  overwrite = s.ReadBool();
  free_after_export = s.ReadBool();
  remove_at_end = s.ReadBool();
  return true;
}

void CDataFile::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteString(file_name);
  s.WriteString(source_path);
  s.WriteBool(stored);
  s.WriteInt(included_size);
  s.WriteBool(data_present);
  if (stored && data_present) s.WriteCompressedBlock(data.data(), data.size());
  s.WriteInt(export_mode);
  s.WriteString(export_folder);
  s.WriteBool(overwrite);
  s.WriteBool(free_after_export);
  s.WriteBool(remove_at_end);
}

bool CDataFile::WriteTo(const std::string& path, WriteScope scope) const {
  if (!stored) return false;
  std::error_code ec;
  // An error from exists counts as absent, so the write is still tried.
  if (!overwrite && std::filesystem::exists(path, ec)) return false;
  // All at once: a failed write leaves what was there.
  return WriteFileAtomically(path, data, scope);
}

void CDataFile::Discard() {
  if (!stored) return;
  data.clear();
  data.shrink_to_fit();
  stored = false;
}

}  // namespace zorvex
