/*
 * Turns the argument list into an Options value, starting from the struct's defaults and
 * overwriting what the arguments name. The first bad argument ends the parse with no result and a
 * message in `error`. The check that involves two options waits until the loop is over, so their
 * order on the command line does not matter.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>

namespace camins::app {

namespace {
// Accepts the text when strtod has used all of it: "12" passes, while "12px" stops at the p. Empty
// text needs its own test, since there the end pointer also sits on the terminator.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}
}  // namespace

const char* Usage() {
  return "usage: camins [--headless] [--size WxH] [--fixed-dt S] [--frames N] [--seed N]\n"
         "              [--data-dir DIR] [--assets DIR] [--assets-url URL] [--content-url URL]\n"
         "              [--catalogue FILE] [--class CODE]\n"
         "              [--script FILE|-] [--idle-sleep] [--stats] [--frame-times FILE]\n"
         "              [--log FILE]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves `i` onto it, so that the loop does not read
    // the value as an option of its own. With nothing left it sets `error` and leaves `out` alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--idle-sleep") {
      o.idleSleep = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--assets-url") {
      if (!value(o.assetsUrl)) return std::nullopt;
    } else if (a == "--content-url") {
      if (!value(o.contentUrl)) return std::nullopt;
    } else if (a == "--catalogue") {
      if (!value(o.catalogue)) return std::nullopt;
    } else if (a == "--class") {
      if (!value(o.classCode)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--frame-times") {
      if (!value(o.frameTimesFile)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      int w = 0, h = 0;
      // A result of 2 means both numbers were read; "1280" alone gives 1 and is refused.
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 ||
          h > 8192) {
        error = "--size wants WxH, e.g. 1280x720";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return std::nullopt;
      // Zero is refused because a fixedDt of 0 stands for real frame time.
      if (!ParseNumber(v, n) || n <= 0 || n > 1) {
        error = "--fixed-dt wants seconds between 0 and 1";
        return std::nullopt;
      }
      o.fixedDt = static_cast<float>(n);
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames wants a count";
        return std::nullopt;
      }
      o.frames = static_cast<long>(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // The upper bound is the largest 32-bit unsigned value, which keeps the cast below in range.
      if (!ParseNumber(v, n) || n < 0 || n > 4294967295.0) {
        error = "--seed wants a whole number";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(n);
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // A window sleeps on its own unless a script runs; its sleep is real time, not frame steps.
  if (o.idleSleep && !o.headless) {
    error = "--idle-sleep is for --headless runs";
    return std::nullopt;
  }
  return o;
}

}  // namespace camins::app
