// The save file: the stored progress record as one MS-NRBF stream, written so that a failed or
// cut-off save keeps the previous file, and read without trusting a byte of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/FileWriter.h"
#include "engine/files/PosixFileWriter.h"
#include "state/PlayerData.h"
#include "state/PlayerDataForSerialization.h"

namespace camins {

class SaveFile {
 public:
  static constexpr const char* kClassName = "PlayerDataForSerialization";
  // Names the library that defines the class; readers of the format do not depend on it.
  static constexpr const char* kLibraryName =
      "Camins, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  // Far above any real record (40 modules take about 4 KB); a larger file is not read at all.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Writes through the file system.
  SaveFile() = default;
  // Writes through `writer`, which must outlive this SaveFile.
  explicit SaveFile(FileWriter& writer) : writer_(&writer) {}
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  static std::vector<std::uint8_t> Encode(const PlayerDataForSerialization& data);
  // NrbfError for a stream that is not a well-formed PlayerDataForSerialization.
  static PlayerDataForSerialization Decode(const std::vector<std::uint8_t>& bytes);

  // Throwing forms: FileError, NrbfError.
  void Write(const std::string& path, const PlayerDataForSerialization& data);
  PlayerDataForSerialization Read(const std::string& path) const;

  // The game master's save: stores the record; a failure is logged as "Serialize catch: " and
  // its message, and false is returned.
  bool Serialize(const std::string& path, const PlayerData& data);
  // The game master's load: reads the file and hands the stored record to `fill`; a failure of
  // either is logged as "DeserealizeDATA catch: " and its message, and false is returned.
  bool DeserealizeDATA(const std::string& path,
                       const std::function<void(const PlayerDataForSerialization&)>& fill) const;
  // The same, filling `data` with PlayerData::set.
  bool DeserealizeDATA(const std::string& path, PlayerData& data, std::int32_t modulosCount,
                       std::int32_t mQuizPoints) const;

  // What the saves write through; the copies kept aside are written through it too.
  FileWriter& Writer() { return writer_ ? *writer_ : fileSystem_; }

 private:
  PosixFileWriter fileSystem_;
  FileWriter* writer_ = nullptr;
};

}  // namespace camins
