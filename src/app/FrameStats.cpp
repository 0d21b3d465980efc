/*
 * Collects a logic and a drawing time for each frame and turns them into the summary line or a
 * plot file. AddFrame appends to both lists together, so an index means the same frame in each,
 * which WriteFrameTimes relies on. Times stay in seconds until they are converted to milliseconds
 * for output.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace camins::app {

void FrameStats::AddFrame(double logicSeconds, double drawSeconds) {
  // A negative value means no frame has been added yet, so later calls leave the first time alone.
  if (firstFrameMs_ < 0)
    firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  logic_.push_back(logicSeconds);
  draw_.push_back(drawSeconds);
}

double FrameStats::PercentileMs(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1: for q = 0.95 and 10 values, 9.5 rounds up to rank 10, the last one. The
  // clamp lifts q = 0 to rank 1.
  std::size_t rank = static_cast<std::size_t>(std::ceil(q * values.size()));
  rank = std::clamp<std::size_t>(rank, 1, values.size());
  return values[rank - 1] * 1000.0;
}

double FrameStats::PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

std::string FrameStats::Summary() const {
  char line[512];
  std::snprintf(line, sizeof line,
                "stats: first-frame-ms=%.1f frames=%zu logic-p50-ms=%.3f logic-p95-ms=%.3f "
                "logic-p99-ms=%.3f logic-max-ms=%.3f draw-p50-ms=%.3f draw-p95-ms=%.3f "
                "draw-p99-ms=%.3f draw-max-ms=%.3f peak-rss-mb=%.1f",
                std::max(firstFrameMs_, 0.0), logic_.size(), PercentileMs(logic_, 0.5),
                PercentileMs(logic_, 0.95), PercentileMs(logic_, 0.99), PercentileMs(logic_, 1),
                PercentileMs(draw_, 0.5), PercentileMs(draw_, 0.95), PercentileMs(draw_, 0.99),
                PercentileMs(draw_, 1), PeakResidentMiB());
  return line;
}

bool FrameStats::WriteFrameTimes(const std::string& path) const {
  std::ofstream out(path);
  for (std::size_t i = 0; out && i < logic_.size(); ++i)
    out << logic_[i] * 1000.0 << ' ' << draw_[i] * 1000.0 << '\n';
  // Closing flushes the buffer, so a write error that shows this late still reaches the result.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace camins::app
