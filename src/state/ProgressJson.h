// What a tablet sends the classroom server after a save, and what it gets back for a pupil: the
// record with the time it was saved, and the quiz results not sent yet. Strict on input: anything
// out of its range is refused whole with a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/QuizResult.h"
#include "state/RecordMerge.h"

namespace camins {

struct ProgressPost {
  std::int64_t pupil = 0;
  std::optional<StampedRecord> record;
  std::vector<QuizResult> results;
  // Modules the pupil reset since the last send: their rows are taken from `record` as they are,
  // not merged with the best scores the server held.
  std::vector<std::int32_t> resets;

  bool operator==(const ProgressPost&) const = default;
};

class ProgressJson {
 public:
  static constexpr std::size_t kMaxResults = 500;
  static constexpr std::size_t kMaxAnswers = 100;
  static constexpr std::size_t kMaxQuestionBytes = 1000;
  static constexpr std::size_t kMaxRecordValues = 100 * 22;

  static std::string ToJson(const ProgressPost& post);
  // GameError when the text is not a post within the limits.
  static ProgressPost FromJson(const std::string& text);

  static std::string RecordToJson(const StampedRecord& record);
  static StampedRecord RecordFromJson(const std::string& text);
};

}  // namespace camins
