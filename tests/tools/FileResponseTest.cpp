// Answers from a file: byte ranges, including the abusive ones, and the validators that let a
// browser keep its copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <thread>

#include "server/FileResponse.h"
#include "server/HttpDate.h"
#include "tools/LocalHttpServer.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

// Serves one ten-byte file from a local server and checks the status, headers and body that
// AnswerWithFile produces for range and validator headers. The constructor writes the file,
// registers one handler for GET and HEAD and starts the server; tests then send requests through
// Get. The handler opens the file anew for each request, so a test can rewrite it and see the
// change in the next answer. The HttpDate test at the end needs no server and calls the date
// functions directly.
class FileResponseTest : public testing::Test {
 protected:
  FileResponseTest() : local(http::HttpLimits{}) {
    file = dir.Write("ten.txt", "0123456789");
    auto answer = [this](const http::HttpRequest& r) {
      http::FileDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
      struct stat info {};
      // Asks the open descriptor, not the path, so size and time belong to the very file that is
      // sent even if the path is replaced meanwhile.
      fstat(fd.Get(), &info);
      return http::AnswerWithFile(r, std::move(fd), info, {"text/plain", "no-cache", ""});
    };
    local.server.Handle("GET", "/", answer);
    local.server.Handle("HEAD", "/", answer);
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(local.Start());
  }

  httplib::Result Get(httplib::Headers headers) {
    httplib::Client client("127.0.0.1", local.Port());
    return client.Get("/ten.txt", headers);
  }

  test::TempDir dir;
  std::string file;
  // Declared last and so destroyed first: its handler reads file through the captured this, and
  // both file and dir must outlive it.
  test::LocalHttpServer local;
};

TEST_F(FileResponseTest, AnswersOneByteRangeAndTheWholeFileForAnythingElse) {
  // 2700 ranges over the whole file, in a header value of 8105 characters. Answering each would
  // send 27,000 bytes for a file of ten.
  std::string ranges2700 = "bytes=0-";
  for (int i = 0; i < 2699; ++i) ranges2700 += ",0-";
  struct Case {
    std::string range;
    int status;
    std::string body;
    // First and last byte, both included, then the full size: the last 3 of 10 bytes are "bytes
    // 7-9/10". Empty means the header must be missing, as get_header_value gives "" for that.
    std::string contentRange;
  } cases[] = {
      {"bytes=0-3", 206, "0123", "bytes 0-3/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=5-100", 206, "56789", "bytes 5-9/10"},
      {"bytes=-100", 206, "0123456789", "bytes 0-9/10"},
      {" bytes= 2 - 3 ", 206, "23", "bytes 2-3/10"},
      {"bytes=10-", 416, "", "bytes */10"},
      {"bytes=-0", 416, "", "bytes */10"},
      // Several ranges, or one that makes no sense, get the file once: no amplification.
      {ranges2700, 200, "0123456789", ""},
      {"bytes=0-1,3-4", 200, "0123456789", ""},
      {"bytes=3-1", 200, "0123456789", ""},
      {"bytes=abc", 200, "0123456789", ""},
      {"items=0-1", 200, "0123456789", ""},
      {"bytes=99999999999999999999999-", 200, "0123456789", ""},
  };
  for (const Case& c : cases) {
    httplib::Result r = Get({{"Range", c.range}});
    ASSERT_TRUE(r) << c.range;
    EXPECT_EQ(r->status, c.status) << c.range;
    // The body of a 416 is left open; its Content-Range, checked below, tells the client the real
    // size.
    if (c.status != 416) {
      EXPECT_EQ(r->body, c.body) << c.range;
    }
    EXPECT_EQ(r->get_header_value("Content-Range"), c.contentRange) << c.range;
  }

  // If-Range: the part only while the client's copy is still the file.
  httplib::Result whole = Get({});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
  std::string etag = whole->get_header_value("ETag");
  EXPECT_EQ(Get({{"Range", "bytes=0-1"}, {"If-Range", etag}})->status, 206);
  EXPECT_EQ(Get({{"Range", "bytes=0-1"}, {"If-Range", "\"old\""}})->status, 200);
  // If-Range takes strong tags only, so even the current tag marked W/ gets the whole file.
  // If-None-Match is looser and accepts the weak form.
  EXPECT_EQ(Get({{"Range", "bytes=0-1"}, {"If-Range", "W/" + etag}})->status, 200);
}

TEST_F(FileResponseTest, ValidatorsLetAClientKeepItsCopyUntilTheFileChanges) {
  httplib::Result first = Get({});
  ASSERT_TRUE(first);
  std::string etag = first->get_header_value("ETag");
  std::string modified = first->get_header_value("Last-Modified");
  ASSERT_EQ(etag.front(), '"');
  ASSERT_TRUE(http::ParseHttpDate(modified)) << modified;
  // HTTP dates count whole seconds, so a shift of 60 is clearly later or earlier.
  std::string later = http::FormatHttpDate(*http::ParseHttpDate(modified) + 60);
  std::string earlier = http::FormatHttpDate(*http::ParseHttpDate(modified) - 60);
  struct Case {
    httplib::Headers headers;
    int status;
  } cases[] = {
      {{{"If-None-Match", etag}}, 304},
      {{{"If-None-Match", "\"other\", W/" + etag}}, 304},
      {{{"If-None-Match", "*"}}, 304},
      {{{"If-None-Match", "\"other\""}}, 200},
      {{{"If-Modified-Since", modified}}, 304},
      {{{"If-Modified-Since", later}}, 304},
      {{{"If-Modified-Since", earlier}}, 200},
      {{{"If-Modified-Since", "yesterday"}}, 200},
      // A tag that does not match wins over a date that would.
      {{{"If-None-Match", "\"other\""}, {"If-Modified-Since", later}}, 200},
  };
  for (const Case& c : cases) {
    httplib::Result r = Get(c.headers);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.headers.begin()->second;
    // A 304 carries no body but still repeats the tag and the caching rule.
    EXPECT_EQ(r->body, c.status == 304 ? "" : "0123456789");
    EXPECT_EQ(r->get_header_value("ETag"), etag);
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
  }

  // Rewritten, even to the same size and within the same second, the file gets another tag.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Ten bytes again, so the size cannot give the change away and the new tag has to come from
  // something else.
  dir.Write("ten.txt", "9876543210");
  httplib::Result changed = Get({{"If-None-Match", etag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "9876543210");
  EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST(HttpDate, ReadsBackWhatItWritesAndNothingElse) {
  EXPECT_EQ(http::FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(http::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  // Two older HTTP date forms, a zone other than GMT, and a day, month or hour out of range. 31
  // Feb 2026 fits the pattern, but a conversion that normalises dates would turn it into 3 March.
  for (const char* bad : {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                          "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 36 Nov 1994 08:49:37 GMT",
                          "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 06 Nov 1994 28:49:37 GMT",
                          "Sat, 31 Feb 2026 08:49:37 GMT", ""})
    EXPECT_FALSE(http::ParseHttpDate(bad)) << bad;
}

}  // namespace
}  // namespace camins
