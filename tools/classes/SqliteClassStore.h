// The class store in one SQLite file in write-ahead mode. Each operation is one transaction, and a
// commit is on disk before the operation returns, so an acknowledged request survives a kill -9
// (and a power cut) of the server.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "ClassStore.h"

struct sqlite3;

namespace camins::tool {

class SqliteClassStore : public ClassStore {
 public:
  // Opens or makes the file (mode 0600: it holds pupils' names); nothing with `error` set.
  static std::unique_ptr<SqliteClassStore> Open(const std::filesystem::path& file,
                                                std::string& error);
  ~SqliteClassStore() override;

  std::vector<SchoolClass> Classes() override;
  std::optional<SchoolClass> CreateClass(const std::string& name) override;
  bool RenameClass(std::int64_t id, const std::string& name) override;
  bool DeleteClass(std::int64_t id) override;
  std::optional<SchoolClass> ClassById(std::int64_t id) override;
  std::optional<SchoolClass> ClassByCode(const std::string& code) override;
  std::vector<Pupil> Pupils(std::int64_t classId) override;
  std::optional<Pupil> AddPupil(std::int64_t classId, const std::string& name,
                                std::int32_t avatar) override;
  bool UpdatePupil(std::int64_t classId, const Pupil& pupil) override;
  bool RemovePupil(std::int64_t classId, std::int64_t pupilId) override;
  PostOutcome PostProgress(std::int64_t classId, std::int64_t pupilId,
                           const std::optional<StampedRecord>& record,
                           const std::vector<QuizResult>& results,
                           const std::vector<std::int32_t>& resets) override;
  std::optional<StampedRecord> Record(std::int64_t classId, std::int64_t pupilId) override;
  std::vector<StoredResult> Results(std::int64_t classId,
                                    std::optional<std::int64_t> pupilId) override;
  std::vector<QuestionStat> QuestionStats(std::int64_t classId) override;

 private:
  class Statement;
  class Transaction;
  explicit SqliteClassStore(sqlite3* db) : db_(db) {}
  bool PupilInClass(std::int64_t classId, std::int64_t pupilId);
  std::optional<StampedRecord> ReadRecord(std::int64_t pupilId);

  sqlite3* db_;
  // One connection, used by one request at a time.
  std::mutex mutex_;
};

}  // namespace camins::tool
