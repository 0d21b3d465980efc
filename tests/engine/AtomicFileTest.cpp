// Whole-file replacement and bounded reading: a shorter content leaves no stale bytes, a failed
// replacement leaves the old file and no temporary behind, and oversized or missing files fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/AtomicFile.h"
#include "engine/files/FileError.h"
#include "engine/files/PosixFileWriter.h"
#include "support/FaultyFileWriter.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

using Step = test::FaultyFileWriter::Step;

TEST(AtomicFile, ReplacesTheWholeFile) {
  test::TempDir dir;
  const std::string path = dir.File("f.bin");
  PosixFileWriter writer;
  // The first content is 100 bytes and the second only 3, so writing over the file in place would
  // leave 97 old bytes behind.
  AtomicFile::Replace(writer, path, std::vector<std::uint8_t>(100, 7));
  AtomicFile::Replace(writer, path, {1, 2, 3});
  EXPECT_EQ(AtomicFile::ReadAll(path, 1000), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(AtomicFile::TemporaryFilesOf(path).empty());
}

TEST(AtomicFile, AFailedReplacementKeepsTheOldFile) {
  // Each pass makes a different stage fail, in a new directory, so that leftovers of one stage
  // cannot affect the check of the next.
  for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    test::TempDir dir;
    const std::string path = dir.File("f.bin");
    PosixFileWriter good;
    // The old file has to be written by a working writer, because the faulty one is meant to fail.
    AtomicFile::Replace(good, path, {9, 9, 9, 9});
    test::FaultyFileWriter faulty(step);
    EXPECT_THROW(AtomicFile::Replace(faulty, path, std::vector<std::uint8_t>(64, 1)), FileError);
    EXPECT_EQ(AtomicFile::ReadAll(path, 1000), (std::vector<std::uint8_t>{9, 9, 9, 9}));
    EXPECT_TRUE(AtomicFile::TemporaryFilesOf(path).empty());
  }
}

TEST(AtomicFile, ReadAllRefusesMissingAndOversizedFiles) {
  test::TempDir dir;
  try {
    AtomicFile::ReadAll(dir.File("absent"), 10);
    // Reached only when ReadAll returns. ADD_FAILURE records the failure without throwing, so the
    // handler below does not swallow it.
    ADD_FAILURE() << "read a missing file";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot open " + dir.File("absent") + ": No such file or directory");
  }
  PosixFileWriter writer;
  AtomicFile::Replace(writer, dir.File("big"), std::vector<std::uint8_t>(11, 0));
  // The limit is inclusive: 11 bytes are refused at a limit of 10 and read whole at a limit of 11.
  EXPECT_THROW(AtomicFile::ReadAll(dir.File("big"), 10), FileError);
  EXPECT_EQ(AtomicFile::ReadAll(dir.File("big"), 11).size(), 11u);
  // The path names a directory, which must be refused even under a limit of 1 MiB.
  EXPECT_THROW(AtomicFile::ReadAll(dir.Path(), 1 << 20), FileError);
}

}  // namespace
}  // namespace camins
