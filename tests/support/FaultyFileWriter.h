// A file writer that works on the real file system but fails at one chosen step, the way a full
// disk, a revoked permission or a killed process would; a failing write stops half way.
#pragma once

#include <string>

#include "engine/files/FileError.h"
#include "engine/files/PosixFileWriter.h"

namespace camins::test {

class FaultyFileWriter : public PosixFileWriter {
 public:
  enum class Step { None, Open, Write, Sync, Close, Rename };

  explicit FaultyFileWriter(Step failAt) : failAt_(failAt) {}
  // The step that fails from the next save on; Step::None lets every save through.
  void FailAt(Step step) { failAt_ = step; }

  void Open(const std::string& path) override {
    FailIf(Step::Open);
    PosixFileWriter::Open(path);
  }
  void Write(const std::uint8_t* data, std::size_t size) override {
    if (failAt_ == Step::Write) {
      PosixFileWriter::Write(data, size / 2);
      FailIf(Step::Write);
    }
    PosixFileWriter::Write(data, size);
  }
  void Sync() override {
    FailIf(Step::Sync);
    PosixFileWriter::Sync();
  }
  void Close() override {
    FailIf(Step::Close);
    PosixFileWriter::Close();
  }
  void Rename(const std::string& from, const std::string& to) override {
    FailIf(Step::Rename);
    PosixFileWriter::Rename(from, to);
  }

  static const char* Message() { return "simulated failure: No space left on device"; }

 private:
  void FailIf(Step step) const {
    if (step == failAt_) throw FileError(Message());
  }
  Step failAt_;
};

}  // namespace camins::test
