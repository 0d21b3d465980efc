/*
 * Turns script text into commands, one line at a time. Parse cuts out a line, strips an optional
 * leading "try", and hands the first word and the rest to a LineReader made for that line, which
 * writes into a single ScriptCommand and a single error string. The line then ends up in just one
 * of the two lists, commands or errors. The helpers pass string_views into the caller's text, so
 * nothing is copied until a value is stored in the command.
 */
#include "app/ScriptParser.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace camins::app {

namespace {

// The newline is not among these, since Parse has already cut at it; '\r' is, so a file with
// Windows line ends reads the same.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view of the same bytes, valid only as long as they are; an all-blank input gives
// an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The first word and what follows it, both without surrounding blanks.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  s = Trim(s);
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return {s.substr(0, end), Trim(s.substr(end))};
}

// An empty first word means the input is used up, which ends the loop. The words stay views into
// `s`, and Timeout counts on that to find a word's offset.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  for (auto next = SplitWord(s); !next.first.empty(); next = SplitWord(next.second))
    out.push_back(next.first);
  return out;
}

// A plain decimal number: an optional sign, digits, an optional fraction.
std::optional<double> Number(std::string_view token) {
  // The loop refuses forms that strtod would take, such as 1e5, 0x10 or inf. "5." and ".5" pass,
  // while "-" and "." have no digit and fail below.
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < token.size(); ++i) {
    if (token[i] >= '0' && token[i] <= '9') {
      ++digits;
    } else if (token[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || token.size() > 64) return std::nullopt;
  // strtod reads up to a terminating zero, which a view does not have, hence the copy.
  double v = std::strtod(std::string(token).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsNumber(std::string_view token) {
  return Number(token).has_value();
}

bool EndsWithPng(std::string_view s) {
  if (s.size() < 4) return false;
  std::string_view ext = s.substr(s.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return ext[0] == '.' && lower(ext[1]) == 'p' && lower(ext[2]) == 'n' && lower(ext[3]) == 'g';
}

// Reads one line's arguments into a command; every method returns false with `error` set.
class LineReader {
 public:
  LineReader(ScriptCommand& command, std::string& error) : c_(command), error_(error) {}

  // The methods called here set the op before they check the arguments, so a false result can
  // leave the command half filled; Parse then drops it.
  bool Read(std::string_view word, std::string_view rest) {
    if (word == "frames") return Frames(rest);
    if (word == "wait") return Seconds(rest, "wait wants seconds, e.g. wait 0.5", ScriptOp::Wait);
    if (word == "wait-until") return WaitUntil(rest);
    if (word == "tap") return Tap(rest);
    if (word == "tap-text") return QuotedOnly(rest, ScriptOp::TapText, "tap-text");
    if (word == "drag") return Drag(rest);
    if (word == "pinch") return Pinch(rest);
    if (word == "screenshot") return Screenshot(rest);
    if (word == "expect-text") return QuotedOnly(rest, ScriptOp::ExpectText, "expect-text");
    if (word == "expect-log") return QuotedOnly(rest, ScriptOp::ExpectLog, "expect-log");
    if (word == "expect-shown") return Name(rest, ScriptOp::ExpectShown, "expect-shown");
    if (word == "expect-hidden") return Name(rest, ScriptOp::ExpectHidden, "expect-hidden");
    if (word == "expect-on-screen") return Name(rest, ScriptOp::ExpectOnScreen, "expect-on-screen");
    if (word == "expect-apart") return Apart(rest);
    if (word == "quit") {
      c_.op = ScriptOp::Quit;
      return rest.empty() || Fail("quit takes nothing after it");
    }
    return Fail("unknown command \"" + ScriptParser::Excerpt(word, 40) + "\"");
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool Frames(std::string_view rest) {
    c_.op = ScriptOp::Frames;
    auto words = Words(rest);
    const char* usage = "frames wants a whole number of frames, e.g. frames 10";
    if (words.size() != 1) return Fail(usage);
    // Number alone would let through a sign or a fraction, such as -5 or 2.5; 0 is accepted.
    for (char ch : words[0])
      if (ch < '0' || ch > '9') return Fail(usage);
    auto n = Number(words[0]);
    // The bound is tested on the double, before the cast, so the value fits a long. Digits too
    // long for Number get this message as well.
    if (!n || *n > double(ScriptParser::kMaxFrames))
      return Fail("frames wants at most " + std::to_string(ScriptParser::kMaxFrames));
    c_.frames = static_cast<long>(*n);
    return true;
  }

  // `out` is written only on success. A zero passes where `allowZero` is set, as for wait, drag
  // and pinch, but not for a timeout.
  bool SecondsValue(std::string_view token, float& out, bool allowZero) {
    auto v = Number(token);
    if (!v || *v < 0 || (!allowZero && *v == 0) || *v > ScriptParser::kMaxSeconds) return false;
    out = static_cast<float>(*v);
    return true;
  }

  bool Seconds(std::string_view rest, const char* usage, ScriptOp op) {
    c_.op = op;
    auto words = Words(rest);
    if (words.size() != 1 || !SecondsValue(words[0], c_.seconds, true)) return Fail(usage);
    return true;
  }

  // A text in double quotes; \" and \\ stand for a quote and a backslash. `after` is the rest.
  bool Quoted(std::string_view s, const char* command, std::string_view& after) {
    s = Trim(s);
    std::string usage =
        std::string(command) + " wants a text in double quotes, e.g. " + command + " \"Juga\"";
    if (s.empty() || s.front() != '"') return Fail(usage);
    std::string text;
    for (std::size_t i = 1; i < s.size(); ++i) {
      char ch = s[i];
      // A backslash before any other character is kept as it is: "a\"b" gives a"b, while "a\n"
      // keeps both the backslash and the n.
      if (ch == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
        text += s[++i];
      } else if (ch == '"') {
        if (text.empty()) return Fail(std::string(command) + " wants a text that is not empty");
        // The text is stored before the caller looks at `after`, so a line refused for what
        // follows the quote has already set the target.
        c_.target = std::move(text);
        after = Trim(s.substr(i + 1));
        return true;
      } else {
        text += ch;
      }
    }
    return Fail(std::string(command) + ": the text has no closing quote");
  }

  bool QuotedOnly(std::string_view rest, ScriptOp op, const char* command) {
    c_.op = op;
    std::string_view after;
    if (!Quoted(rest, command, after)) return false;
    if (!after.empty())
      return Fail(std::string(command) + " takes nothing after the closing quote");
    return true;
  }

  // The whole rest is the name, inner blanks included: expect-shown Start Button looks for "Start
  // Button".
  bool Name(std::string_view rest, ScriptOp op, const char* command) {
    c_.op = op;
    if (rest.empty()) return Fail(std::string(command) + " wants an object's name");
    c_.target = std::string(rest);
    return true;
  }

  // Two names either side of a slash standing alone: names have no such slash.
  bool Apart(std::string_view rest) {
    c_.op = ScriptOp::ExpectApart;
    const char* usage = "expect-apart wants NAME / NAME, e.g. expect-apart StartButton / Tagline";
    // The blanks around the slash must be spaces, and a slash without them belongs to the name:
    // "Menu/Play / Tagline" gives "Menu/Play" and "Tagline".
    std::size_t slash = rest.find(" / ");
    if (slash == std::string_view::npos) return Fail(usage);
    std::string_view a = Trim(rest.substr(0, slash)), b = Trim(rest.substr(slash + 3));
    if (a.empty() || b.empty() || b.find(" / ") != std::string_view::npos) return Fail(usage);
    c_.target = std::string(a);
    c_.other = std::string(b);
    return true;
  }

  // Takes a trailing "timeout S" off the end.
  bool Timeout(std::string_view& rest) {
    // Set first, so that a line without a timeout leaves with the default.
    c_.seconds = ScriptCommand::kDefaultTimeout;
    auto words = Words(rest);
    // Only the last word but one is compared. "Door timeout 5" leaves "Door" and 5 seconds, "Door
    // timeout" is a name in full, and "timeout 5" leaves nothing, which the caller reports as a
    // missing name.
    if (words.size() < 2 || words[words.size() - 2] != "timeout") return true;
    if (!SecondsValue(words.back(), c_.seconds, false))
      return Fail("timeout wants seconds above 0, e.g. timeout 5");
    // The name or text ends where the word "timeout" starts.
    rest = Trim(rest.substr(0, std::size_t(words[words.size() - 2].data() - rest.data())));
    return true;
  }

  bool WaitUntil(std::string_view rest) {
    c_.op = ScriptOp::WaitUntil;
    auto [kind, what] = SplitWord(rest);
    const char* usage = "wait-until wants shown NAME, text \"T\", log \"L\" or scene NAME";
    if (kind == "shown" || kind == "scene") {
      c_.condition = kind == "shown" ? ScriptCondition::Shown : ScriptCondition::Scene;
      if (!Timeout(what)) return false;
      if (what.empty())
        return Fail(std::string("wait-until ") + std::string(kind) + " wants a name");
      c_.target = std::string(what);
      return true;
    }
    if (kind == "text" || kind == "log") {
      c_.condition = kind == "text" ? ScriptCondition::Text : ScriptCondition::Log;
      std::string_view after;
      std::string command = "wait-until " + std::string(kind);
      // The quoted text is taken off before Timeout runs, so the word "timeout" inside the quotes
      // stays part of the text.
      if (!Quoted(what, command.c_str(), after)) return false;
      if (!Timeout(after)) return false;
      if (!after.empty())
        return Fail(command + " takes only \"timeout S\" after the closing quote");
      return true;
    }
    return Fail(usage);
  }

  // The caller must check that there are at least `count` words, as the index is not checked here.
  // Negative values are allowed, down to -kMaxCoordinate.
  bool Coordinates(const std::vector<std::string_view>& words, std::size_t count,
                   std::vector<float>& out) {
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
      auto v = Number(words[i]);
      if (!v || std::fabs(*v) > ScriptParser::kMaxCoordinate) return false;
      out.push_back(static_cast<float>(*v));
    }
    return true;
  }

  bool Tap(std::string_view rest) {
    auto words = Words(rest);
    if (words.empty()) return Fail("tap wants X Y or an object's name");
    // One word that is not a number makes the whole rest a name, so "tap Level 2" taps "Level 2".
    // "tap 960" is all numbers and fails below for want of a Y, rather than being tried as a name.
    bool allNumbers = true;
    for (auto w : words) allNumbers = allNumbers && IsNumber(w);
    if (!allNumbers) {
      c_.op = ScriptOp::TapName;
      c_.target = std::string(rest);
      return true;
    }
    c_.op = ScriptOp::TapAt;
    std::vector<float> v;
    if (words.size() != 2 || !Coordinates(words, 2, v))
      return Fail("tap wants X Y in screen pixels, e.g. tap 960 540");
    c_.from = {v[0], v[1]};
    return true;
  }

  bool Drag(std::string_view rest) {
    c_.op = ScriptOp::Drag;
    auto words = Words(rest);
    std::vector<float> v;
    // The order matters: the count is checked before any word is indexed, and `v` is full before
    // it is read.
    if (words.size() != 5 || !Coordinates(words, 4, v) || !SecondsValue(words[4], c_.seconds, true))
      return Fail("drag wants X1 Y1 X2 Y2 S, e.g. drag 1400 500 400 500 0.5");
    c_.from = {v[0], v[1]};
    c_.to = {v[2], v[3]};
    return true;
  }

  bool Pinch(std::string_view rest) {
    c_.op = ScriptOp::Pinch;
    auto words = Words(rest);
    std::vector<float> v;
    // The centre may be negative but the two distances may not. In the usage example the distance
    // goes from 400 to 150 around (960, 540) in 0.5 seconds.
    if (words.size() != 5 || !Coordinates(words, 4, v) || v[2] < 0 || v[3] < 0 ||
        !SecondsValue(words[4], c_.seconds, true))
      return Fail("pinch wants CX CY D1 D2 S, e.g. pinch 960 540 400 150 0.5");
    c_.from = {v[0], v[1]};
    c_.startDistance = v[2];
    c_.endDistance = v[3];
    return true;
  }

  bool Screenshot(std::string_view rest) {
    c_.op = ScriptOp::Screenshot;
    // A length of 4 is a bare ".png" with no name before it.
    if (!EndsWithPng(rest) || rest.size() == 4)
      return Fail("screenshot wants a file name ending in .png");
    // Without the cast, bytes of accented letters would be negative where char is signed, and
    // would be refused as control characters.
    for (char ch : rest)
      if (static_cast<unsigned char>(ch) < 0x20)
        return Fail("screenshot: the file name has control characters");
    c_.target = std::string(rest);
    return true;
  }

  ScriptCommand& c_;
  std::string& error_;
};

}  // namespace

std::string ScriptError::ToString() const {
  return "line " + std::to_string(line) + ": " + message;
}

// The dots come on top of `max`, so the result can be three bytes longer than it.
std::string ScriptParser::Excerpt(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  // Cut before a UTF-8 continuation byte, not in the middle of a letter.
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

Script ScriptParser::Parse(std::string_view text) {
  Script script;
  int number = 0;
  while (!text.empty() || number == 0) {
    // Counted before blank and # lines are skipped, so the number matches the line in the script's
    // text.
    ++number;
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    ScriptCommand command;
    command.line = number;
    command.source = std::string(line);
    auto [word, rest] = SplitWord(line);
    if (word == "try") {
      command.isTry = true;
      std::tie(word, rest) = SplitWord(rest);
      // "try" does not nest: a second one is refused just like a missing command.
      if (word.empty() || word == "try") {
        script.errors.push_back({number, "try wants a command after it"});
        continue;
      }
    }
    std::string error;
    if (LineReader(command, error).Read(word, rest))
      script.commands.push_back(std::move(command));
    else
      script.errors.push_back({number, std::move(error)});
  }
  return script;
}

}  // namespace camins::app
