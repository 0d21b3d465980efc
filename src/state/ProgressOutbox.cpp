/*
 * Keeps one pupil's unsent progress as a JSON post on disk. Nothing is cached: each change reads
 * the file through Pending, alters the post in memory and writes it back whole. A sender takes the
 * post from Pending, sends it and hands that same post to Acknowledge, so whatever was queued in
 * between stays.
 */
#include "state/ProgressOutbox.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Files.h"

namespace camins {

namespace {
// A pupil a day for a year would not reach it; past it the file is not read at all.
constexpr std::size_t kMaxFileBytes = 16 << 20;
}  // namespace

// path_ is built from folder_, not from the moved-from parameter, which relies on folder_ being
// declared first. The writer is held by reference and must outlive the outbox.
ProgressOutbox::ProgressOutbox(std::string folder, std::int64_t pupil, FileWriter& writer)
    : folder_(std::move(folder)),
      path_(Files::Combine(folder_, kFileName)),
      pupil_(pupil),
      writer_(writer) {}

ProgressPost ProgressOutbox::Pending() const {
  ProgressPost empty;
  empty.pupil = pupil_;
  if (!Files::Exists(path_)) return empty;
  try {
    std::vector<std::uint8_t> bytes = AtomicFile::ReadAll(path_, kMaxFileBytes);
    ProgressPost post = ProgressJson::FromJson(std::string(bytes.begin(), bytes.end()));
    // The constructor's pupil wins over the number in the file.
    post.pupil = pupil_;
    return post;
  } catch (const std::exception& e) {
    Log::Error("The progress queue " + path_ + " cannot be read: " + e.what());
    std::string aside = path_ + ".unreadable";
    // Earlier kept files are not replaced: after .unreadable come .unreadable.1, .unreadable.2 and
    // so on.
    for (int n = 1; Files::Exists(aside); ++n) aside = path_ + ".unreadable." + std::to_string(n);
    if (Files::Rename(path_, aside)) Log::Info("The progress queue is kept as " + aside);
  }
  return empty;
}

bool ProgressOutbox::Empty() const {
  ProgressPost p = Pending();
  return !p.record && p.results.empty() && p.resets.empty();
}

bool ProgressOutbox::Add(const StampedRecord& record, const std::vector<QuizResult>& results,
                         const std::vector<std::int32_t>& resets) {
  ProgressPost post = Pending();
  // The record is replaced because a newer one supersedes it, while results are appended. A module
  // already waiting for its reset is not listed twice.
  post.record = record;
  post.results.insert(post.results.end(), results.begin(), results.end());
  for (std::int32_t m : resets)
    if (std::find(post.resets.begin(), post.resets.end(), m) == post.resets.end())
      post.resets.push_back(m);
  return Write(post);
}

bool ProgressOutbox::Acknowledge(const ProgressPost& sent) {
  ProgressPost post = Pending();
  std::set<std::string> done;
  for (const QuizResult& r : sent.results) done.insert(r.uid);
  // Matching by uid leaves results added since the send in the queue.
  std::erase_if(post.results, [&](const QuizResult& r) { return done.count(r.uid) > 0; });
  std::erase_if(post.resets, [&](std::int32_t m) {
    return std::find(sent.resets.begin(), sent.resets.end(), m) != sent.resets.end();
  });
  // The comparison includes savedAt, so a later save with the same scores stays queued.
  if (post.record && sent.record && *post.record == *sent.record) post.record.reset();
  if (!post.record && post.results.empty() && post.resets.empty()) {
    // A missing file already means an empty queue. If deleting fails, the empty post is written
    // over it instead.
    if (!Files::Exists(path_) || Files::Delete(path_)) return true;
  }
  return Write(post);
}

bool ProgressOutbox::Write(const ProgressPost& post) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string text = ProgressJson::ToJson(post);
    AtomicFile::Replace(writer_, path_, std::vector<std::uint8_t>(text.begin(), text.end()));
    return true;
  } catch (const std::exception& e) {
    Log::Error("The progress queue " + path_ + " cannot be written: " + e.what());
  }
  return false;
}

}  // namespace camins
