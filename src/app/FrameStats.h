// What `--stats` prints when the run ends: the time to the first drawn frame, frame times split
// into logic and drawing (percentiles and worst), and the peak resident memory.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace camins::app {

class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameStats(Clock::time_point processStart) : start_(processStart) {}

  void AddFrame(double logicSeconds, double drawSeconds);
  // The one summary line.
  std::string Summary() const;
  std::size_t frames() const { return logic_.size(); }
  // Every frame's logic and drawing time in milliseconds, one "logic draw" line a frame, for
  // plotting the distribution; false when the file cannot be written.
  bool WriteFrameTimes(const std::string& path) const;

  // Peak resident memory of this process so far, in MiB.
  static double PeakResidentMiB();
  // Of `values` (seconds), the q-quantile in milliseconds (nearest rank).
  static double PercentileMs(std::vector<double> values, double q);

 private:
  Clock::time_point start_;
  double firstFrameMs_ = -1;
  std::vector<double> logic_;
  std::vector<double> draw_;
};

}  // namespace camins::app
