// Conversion between the stored progress record and its MS-NRBF stream, and the catch sites of
// saving and loading: a failure is logged once and the game goes on with what it has.
#include "state/SaveFile.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/formats/NrbfError.h"
#include "engine/formats/NrbfReader.h"
#include "engine/formats/NrbfWriter.h"

namespace camins {

// The member names written here are the keys by which Decode looks the values up, so a name
// changed on one side only breaks loading.
std::vector<std::uint8_t> SaveFile::Encode(const PlayerDataForSerialization& data) {
  NrbfObject root;
  root.className = kClassName;
  root.libraryName = kLibraryName;
  root.Add("playerPoint", data.playerPoint);
  root.Add("nCorrectAnswers", data.nCorrectAnswers);
  root.Add("haveProgress", data.haveProgress);
  root.Add("timeLimit", data.timeLimit);
  root.Add("soundON", data.soundON);
  root.Add("repeatSound", data.repeatSound);
  root.Add("tutorialsEnd", data.tutorialsEnd);
  return NrbfWriter::Write(root);
}

PlayerDataForSerialization SaveFile::Decode(const std::vector<std::uint8_t>& bytes) {
  const NrbfObject root = NrbfReader::Read(bytes);
  // Checked before any member is read, so a stream of another class is reported by its class name.
  // The library name is not compared.
  if (root.className != kClassName) {
    throw NrbfError("the stream holds a '" + root.className + "', not a '" + kClassName + "'");
  }
  PlayerDataForSerialization data;
  data.playerPoint = root.GetInt32Array("playerPoint");
  data.nCorrectAnswers = root.GetInt32Array("nCorrectAnswers");
  data.haveProgress = root.GetBooleanArray("haveProgress");
  data.timeLimit = root.GetBoolean("timeLimit");
  data.soundON = root.GetBoolean("soundON");
  data.repeatSound = root.GetBoolean("repeatSound");
  data.tutorialsEnd = root.GetBooleanArray("tutorialsEnd");
  return data;
}

// The record is encoded in full before Replace is entered, so an encoding that throws leaves the
// file on disk untouched.
void SaveFile::Write(const std::string& path, const PlayerDataForSerialization& data) {
  AtomicFile::Replace(Writer(), path, Encode(data));
}

PlayerDataForSerialization SaveFile::Read(const std::string& path) const {
  return Decode(AtomicFile::ReadAll(path, kMaxFileBytes));
}

// The conversion from PlayerData sits inside the try as well, so an exception derived from
// std::exception thrown there also ends as a log line and false.
bool SaveFile::Serialize(const std::string& path, const PlayerData& data) {
  try {
    Write(path, PlayerDataForSerialization(data));
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Serialize catch: ") + e.what());
  }
  return false;
}

// Read finishes before `fill` is called, so an unreadable file never reaches it. If `fill` itself
// throws, false is returned too, but whatever it had already changed stays changed.
bool SaveFile::DeserealizeDATA(
    const std::string& path,
    const std::function<void(const PlayerDataForSerialization&)>& fill) const {
  try {
    fill(Read(path));
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("DeserealizeDATA catch: ") + e.what());
  }
  return false;
}

// Capturing by reference works because the callback runs before the call returns. When reading
// fails, `set` is not called and `data` keeps its values.
bool SaveFile::DeserealizeDATA(const std::string& path, PlayerData& data, std::int32_t modulosCount,
                               std::int32_t mQuizPoints) const {
  return DeserealizeDATA(path, [&](const PlayerDataForSerialization& stored) {
    data.set(stored, modulosCount, mQuizPoints);
  });
}

}  // namespace camins
