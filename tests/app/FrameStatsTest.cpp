// The per-frame times `--frame-times` writes for the benchmark plots: one line a frame, in
// milliseconds, in the order the frames ran.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/FrameStats.h"

namespace camins::app {
namespace {

TEST(FrameStatsTest, WritesEveryFrameInMillisecondsAndRefusesAnUnwritablePath) {
  FrameStats stats(FrameStats::Clock::now());
  stats.AddFrame(0.0005, 0.012);
  stats.AddFrame(0.002, 0.0035);
  auto path = std::filesystem::temp_directory_path() / "camins-frame-times-test.txt";
  ASSERT_TRUE(stats.WriteFrameTimes(path.string()));
  std::ifstream in(path);
  double logic = 0, draw = 0;
  ASSERT_TRUE(in >> logic >> draw);
  EXPECT_DOUBLE_EQ(logic, 0.5);
  EXPECT_DOUBLE_EQ(draw, 12);
  ASSERT_TRUE(in >> logic >> draw);
  EXPECT_DOUBLE_EQ(logic, 2);
  EXPECT_DOUBLE_EQ(draw, 3.5);
  EXPECT_FALSE(in >> logic);
  std::filesystem::remove(path);
  EXPECT_FALSE(stats.WriteFrameTimes((path / "no-such-dir" / "x.txt").string()));
}

}  // namespace
}  // namespace camins::app
