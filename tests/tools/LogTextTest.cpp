// Outside text in a log line: nothing in it can end the line or reach the terminal as a command.
#include <gtest/gtest.h>

#include "server/LogText.h"

namespace camins {
namespace {

TEST(LogText, WritesOutWhatATerminalWouldActOn) {
  struct Case {
    std::string text;
    std::string logged;
  } cases[] = {
      {"/cicle-inicial/quizes.txt", "/cicle-inicial/quizes.txt"},
      {"/so/cançó.mp3", "/so/cançó.mp3"},
      {"/a\nGET /forged 200", "/a\\x0AGET /forged 200"},
      {"/a\r\n", "/a\\x0D\\x0A"},
      {"/\x1b[2J\x1b]0;title\x07", "/\\x1B[2J\\x1B]0;title\\x07"},
      {"/\x7f", "/\\x7F"},
      {std::string("/a\0b", 4), "/a\\x00b"},
      {"/back\\x0A", "/back\\\\x0A"},  // a backslash cannot fake an escape
      {"/\xc2\x9b"
       "31m",
       "/\\u{009B}31m"},  // C1 control sequence introducer, as UTF-8
      {"/\x9b"
       "31m",
       "/\\x9B31m"},  // and as a lone byte
      {"/\xe2\x80\xae"
       "txt.exe",
       "/\\u{202E}txt.exe"},
      {"/\xe2\x80\xa8", "/\\u{2028}"},
      {"/\xc0\xaf", "/\\xC0\\xAF"},           // an overlong "/"
      {"/\xed\xa0\x80", "/\\xED\\xA0\\x80"},  // a surrogate
      {"/\xe2\x82", "/\\xE2\\x82"},           // cut short
      {"/\xf0\x9f\x98\x80", "/\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(http::EscapeForLog(c.text), c.logged) << c.logged;
}

}  // namespace
}  // namespace camins
