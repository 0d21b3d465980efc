// The progress a tablet still owes the classroom server for one pupil: the latest record, the
// quiz results not acknowledged yet and the modules reset since. One file in the pupil's folder,
// replaced whole on every change, so a crash or a cut power keeps either the old or the new queue.
#pragma once

#include <optional>
#include <string>

#include "engine/files/FileWriter.h"
#include "state/ProgressJson.h"

namespace camins {

class ProgressOutbox {
 public:
  static constexpr const char* kFileName = "outbox.json";

  // The outbox of the pupil whose folder is `folder`; writes go through `writer`.
  ProgressOutbox(std::string folder, std::int64_t pupil, FileWriter& writer);

  // What is queued; an empty post when nothing is (or the file cannot be read, logged: a broken
  // file is kept aside, never overwritten).
  ProgressPost Pending() const;
  bool Empty() const;
  // Queues the newest record, more results and resets; false (logged) when it cannot be written,
  // and then nothing is queued.
  bool Add(const StampedRecord& record, const std::vector<QuizResult>& results,
           const std::vector<std::int32_t>& resets);
  // Takes out what `sent` held: its results, its resets, and its record unless a newer one has
  // been queued since.
  bool Acknowledge(const ProgressPost& sent);

  const std::string& Path() const { return path_; }

 private:
  bool Write(const ProgressPost& post);

  std::string folder_;
  std::string path_;
  std::int64_t pupil_;
  FileWriter& writer_;
};

}  // namespace camins
