/*
 * Reads and writes a sound's stored record in one fixed field order, where the compressed data
 * block is present only when the has_data flag just before it is set.
 */
#include "resources/Sound_Class.h"

namespace zorvex {

bool CSound::ReadFrom(CStream& s) {
  Clear();
  // Clear has already run, so a wrong version leaves a default sound.
  if (s.ReadInt() != kRecordVersion) return false;
  kind = s.ReadInt();
  file_type = s.ReadString();
  file_name = s.ReadString();
  has_data = s.ReadBool();
  if (has_data) data = std::move(s.ReadCompressedBlock()->Bytes());
  effects = s.ReadInt();
  volume = s.ReadReal();
  pan = s.ReadReal();
  preload = s.ReadBool();
  return true;
}

void CSound::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteInt(kind);
  s.WriteString(file_type);
  s.WriteString(file_name);
  s.WriteBool(has_data);
  if (has_data) s.WriteCompressedBlock(data.data(), data.size());
  s.WriteInt(effects);
  s.WriteReal(volume);
  s.WriteReal(pan);
  s.WriteBool(preload);
}

}  // namespace zorvex
