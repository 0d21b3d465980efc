// Where the classroom server keeps its classes, their pupils, each pupil's progress record and
// quiz results. One small interface, so that a larger deployment could put another SQL server
// behind it. Every operation is one transaction: whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/QuizResult.h"
#include "state/RecordMerge.h"

namespace camins::tool {

struct SchoolClass {
  std::int64_t id = 0;
  std::string name;
  std::string code;
  std::int64_t pupils = 0;
};

struct Pupil {
  std::int64_t id = 0;
  std::string name;
  std::int32_t avatar = 0;
};

struct StoredResult {
  std::int64_t pupil = 0;
  QuizResult result;
};

// How often one question was answered wrong in a class.
struct QuestionStat {
  std::int32_t module = 0;
  std::int32_t point = 0;
  std::string question;
  std::int64_t asked = 0;
  std::int64_t wrong = 0;
};

enum class PostOutcome { Stored, NoSuchPupil, Failed };

class ClassStore {
 public:
  virtual ~ClassStore() = default;

  virtual std::vector<SchoolClass> Classes() = 0;
  // Empty when no free code could be made.
  virtual std::optional<SchoolClass> CreateClass(const std::string& name) = 0;
  virtual bool RenameClass(std::int64_t id, const std::string& name) = 0;
  // With its pupils, their records and results.
  virtual bool DeleteClass(std::int64_t id) = 0;
  virtual std::optional<SchoolClass> ClassById(std::int64_t id) = 0;
  virtual std::optional<SchoolClass> ClassByCode(const std::string& code) = 0;

  virtual std::vector<Pupil> Pupils(std::int64_t classId) = 0;
  virtual std::optional<Pupil> AddPupil(std::int64_t classId, const std::string& name,
                                        std::int32_t avatar) = 0;
  virtual bool UpdatePupil(std::int64_t classId, const Pupil& pupil) = 0;
  // With the pupil's record and results.
  virtual bool RemovePupil(std::int64_t classId, std::int64_t pupilId) = 0;

  // Merges `record` into the pupil's stored one and stores the results not stored yet.
  virtual PostOutcome PostProgress(std::int64_t classId, std::int64_t pupilId,
                                   const std::optional<StampedRecord>& record,
                                   const std::vector<QuizResult>& results,
                                   const std::vector<std::int32_t>& resets) = 0;
  virtual std::optional<StampedRecord> Record(std::int64_t classId, std::int64_t pupilId) = 0;
  // Oldest first; every pupil of the class, or one.
  virtual std::vector<StoredResult> Results(std::int64_t classId,
                                            std::optional<std::int64_t> pupilId) = 0;
  // Most often wrong first.
  virtual std::vector<QuestionStat> QuestionStats(std::int64_t classId) = 0;
};

}  // namespace camins::tool
