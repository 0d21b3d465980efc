// The libcurl HTTP client against real servers on 127.0.0.1: answers, HTTP and network errors,
// the safety limits, several transfers at once, and handles dropped mid-transfer.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/http/HttpClient.h"
#include "support/HttpTestServer.h"

namespace camins {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::RawPort;

// Polls as the frame loop would until every request is done (or a generous limit).
void PollUntilDone(HttpClient& client, std::initializer_list<const HttpRequest*> requests,
                   std::chrono::milliseconds limit = 10s) {
  // The steady clock is not moved by changes to the system time. Reaching the limit is not
  // reported here, so callers have to check IsDone themselves.
  auto end = std::chrono::steady_clock::now() + limit;
  auto allDone = [&] {
    for (const HttpRequest* r : requests)
      if (!r->IsDone()) return false;
    return true;
  };
  while (!allDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    // The short sleep keeps the loop from taking a whole processor core while the server's threads
    // work.
    std::this_thread::sleep_for(1ms);
  }
}

TEST(HttpClient, GetsTextAndBytes) {
  HttpTestServer http;
  const std::string catalan = "Què és l·lògic? ∞";
  // The length is given because the data contains zero bytes, at the first of which the
  // constructor from a plain C string would stop.
  const std::string binary("\x89PNG\0\r\n\x1a\0\xff", 10);
  http.server.Get("/text", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(catalan, "application/json; charset=utf-8");
  });
  http.server.Get("/bytes", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(binary, "image/png");
  });
  http.server.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("", "text/plain");
  });
  http.server.Get(
      "/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
  auto client = CreateHttpClient();
  HttpRequest text = client->Get(http.Url("/text"));
  HttpRequest bytes = client->Get(http.Url("/bytes"));
  HttpRequest empty = client->Get(http.Url("/empty"));
  // A GET follows the redirect to /text, so this request ends with that page's text and status
  // 200, not with the status of the redirect.
  HttpRequest moved = client->Get(http.Url("/moved"));
  // Get only starts a request; its result arrives through later calls to Poll.
  EXPECT_FALSE(text.IsDone());
  PollUntilDone(*client, {&text, &bytes, &empty, &moved});

  for (const HttpRequest* r : {&text, &bytes, &empty, &moved}) {
    ASSERT_TRUE(r->IsDone()) << r->Url();
    EXPECT_FALSE(r->Failed()) << r->Url() << ": " << r->Error();
    EXPECT_EQ(r->Status(), 200) << r->Url();
    EXPECT_EQ(r->Error(), "") << r->Url();
  }
  EXPECT_EQ(text.Text(), catalan);
  EXPECT_EQ(moved.Text(), catalan);
  // The sizes must match before the comparison, because std::equal reads as many bytes from binary
  // as the answer holds and would run past its end if the answer were longer.
  ASSERT_EQ(bytes.Bytes().size(), binary.size());
  EXPECT_TRUE(std::equal(bytes.Bytes().begin(), bytes.Bytes().end(),
                         reinterpret_cast<const unsigned char*>(binary.data())));
  EXPECT_EQ(empty.Text(), "");
  // Finished transfers leave the count even though their handles are still alive.
  EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST(HttpClient, PostsABodyOnceWithoutFollowingARedirect) {
  HttpTestServer http;
  std::string received, type;
  int posts = 0;
  http.server.Post("/progress", [&](const httplib::Request& req, httplib::Response& res) {
    ++posts;
    received = req.body;
    type = req.get_header_value("Content-Type");
    res.set_content("{\"stored\": 1}", "application/json");
  });
  http.server.Post("/moved", [&](const httplib::Request&, httplib::Response& res) {
    ++posts;
    // Status 307 asks for the same POST to be repeated at the new address. A client that did so
    // would reach /progress a second time and raise posts to 3.
    res.set_redirect("/progress", 307);
  });
  auto client = CreateHttpClient();
  // The explicit length carries the body past the zero byte inside it, so the comparison with what
  // the server received also shows that nothing is cut off there.
  const std::string body = std::string("{\"a\": \"\0Què\"}", 15);
  HttpRequest post = client->Post(http.Url("/progress"), body, "application/json");
  HttpRequest moved = client->Post(http.Url("/moved"), body, "application/json");
  PollUntilDone(*client, {&post, &moved});
  ASSERT_TRUE(post.IsDone());
  EXPECT_FALSE(post.Failed()) << post.Error();
  EXPECT_EQ(post.Text(), "{\"stored\": 1}");
  EXPECT_EQ(received, body);
  EXPECT_EQ(type, "application/json");
  EXPECT_EQ(moved.Status(), 307);
  EXPECT_EQ(posts, 2);
}

TEST(HttpClient, ErrorStatusesAreHttpErrors) {
  HttpTestServer http;
  http.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("server fault", "text/plain");
  });
  auto client = CreateHttpClient();
  // No handler is registered for this path, so the server itself answers 404.
  HttpRequest missing = client->Get(http.Url("/missing.json"));
  HttpRequest broken = client->Get(http.Url("/broken"));
  PollUntilDone(*client, {&missing, &broken});
  struct Case {
    const HttpRequest& request;
    int status;
    const char* error;
  } cases[] = {{missing, 404, "HTTP/1.1 404 Not Found"},
               {broken, 500, "HTTP/1.1 500 Internal Server Error"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.request.IsDone());
    EXPECT_TRUE(c.request.IsHttpError());
    EXPECT_FALSE(c.request.IsNetworkError());
    EXPECT_EQ(c.request.Status(), c.status);
    EXPECT_EQ(c.request.Error(), c.error);
  }
  // The body of an HTTP error stays readable, while network errors leave the text empty.
  EXPECT_EQ(broken.Text(), "server fault");
}

TEST(HttpClient, UnreachableOrRefusedAddressesAreNetworkErrors) {
  RawPort refused(false);
  HttpTestServer http;
  http.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    // The first address is an accepted one and only the redirect leads to a file, so the limit on
    // protocols must also hold for the addresses a server redirects to.
    res.set_redirect("file:///etc/hostname");
  });
  auto client = CreateHttpClient();
  struct Case {
    std::string url;
    const char* error;
  } cases[] = {
      {refused.Url("/content.json"), "Couldn't connect to server"},
      {"file:///etc/hostname", "not supported"},
      {"ftp://127.0.0.1/x", "not supported"},
      {"gopher://127.0.0.1/", "not supported"},
      {http.Url("/to-file"), "not supported"},
      {"not a url at all", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    HttpRequest r = client->Get(c.url);
    PollUntilDone(*client, {&r});
    ASSERT_TRUE(r.IsDone()) << c.url;
    EXPECT_TRUE(r.IsNetworkError()) << c.url;
    EXPECT_FALSE(r.IsHttpError()) << c.url;
    // The status stays 0 even for /to-file, where the server did answer with a redirect before the
    // request failed.
    EXPECT_EQ(r.Status(), 0) << c.url;
    EXPECT_EQ(r.Text(), "") << c.url;
    EXPECT_NE(r.Error(), "") << c.url;
    // The expected words need only occur somewhere in the message, so the text around them may
    // differ.
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.url << ": " << r.Error();
  }
}

// A certificate that no authority signed, for a TLS server on 127.0.0.1.
struct SelfSignedCertificate {
  // Paths of the two PEM files. Both lie in one folder, which the destructor finds again from
  // certFile.
  std::string certFile, keyFile;

  SelfSignedCertificate() {
    // The process id in the folder's name keeps test programs that run at the same time from
    // overwriting each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("camins-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    certFile = (dir / "cert.pem").string();
    keyFile = (dir / "key.pem").string();
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so that being out of date is not a reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    // The common name is the address the client connects to. The first -1 makes OpenSSL measure
    // the string itself, and the second appends the entry at the end of the name.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as the issuer too is what makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    // Signing comes after the other fields are set because the signature covers them; a later
    // change would make it invalid.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(certFile.c_str(), "wb");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyFile.c_str(), "wb");
    // No cipher is given, so the key is stored unencrypted and the server can load it without a
    // passphrase.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  ~SelfSignedCertificate() {
    std::filesystem::remove_all(std::filesystem::path(certFile).parent_path());
  }
};

TEST(HttpClient, UntrustedCertificatesAreRefused) {
  SelfSignedCertificate certificate;
  httplib::SSLServer tls(certificate.certFile.c_str(), certificate.keyFile.c_str());
  // Checked before the thread starts: a failed ASSERT returns from the test, and destroying a
  // thread that has not been joined ends the program.
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/content.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "application/json");
  });
  // Binding apart from listening makes the port known here, before the serving thread runs.
  int port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(1ms);
  {
    // The inner scope closes the client before the server is stopped and its thread joined.
    auto client = CreateHttpClient();
    HttpRequest r = client->Get("https://127.0.0.1:" + std::to_string(port) + "/content.json");
    PollUntilDone(*client, {&r});
    // These are EXPECT checks, which carry on after a failure, so stop and join below are still
    // reached.
    EXPECT_TRUE(r.IsNetworkError());
    EXPECT_EQ(r.Text(), "");
    EXPECT_NE(r.Error().find("certificate"), std::string::npos) << r.Error();
  }
  // Stopping makes listen_after_bind return; without it the join would wait forever.
  tls.stop();
  serving.join();
}

TEST(HttpClient, AServerThatNeverAnswersStalls) {
  RawPort silent(true);
  auto client = CreateHttpClient();
  client->Options().stallTimeout = 300ms;
  auto start = std::chrono::steady_clock::now();
  HttpRequest r = client->Get(silent.Url("/content.json"));
  // A long pause between polls (the game in the background) is not the server's silence.
  client->Poll();
  // The pause is twice the stall timeout of 300 ms, so a client that simply compared clock times
  // would give up at the next Poll.
  std::this_thread::sleep_for(600ms);
  client->Poll();
  EXPECT_FALSE(r.IsDone());
  PollUntilDone(*client, {&r});
  // The lower bound is 600 ms of pause plus 50 ms of polling, less 10 ms of leeway.
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(r.IsDone());
  EXPECT_TRUE(r.IsNetworkError());
  EXPECT_EQ(r.Error(), "No data received for 0.3 s from " + silent.Url("/content.json"));
  // The pause counted as 250 ms, so 50 ms of polling were still needed.
  EXPECT_GE(took, 640ms);
  EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST(HttpClient, ASlowButSteadyAnswerIsNotAStall) {
  HttpTestServer http;
  http.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    // Not a text type, so the server does not hold the chunks back to compress them.
    res.set_chunked_content_provider("application/octet-stream",
                                     [](size_t, httplib::DataSink& sink) {
                                       // Six gaps of 100 ms make the answer last about 600 ms,
                                       // twice the stall timeout, but no single gap comes near 300
                                       // ms. The request succeeds only if the timeout starts again
                                       // whenever data arrives.
                                       for (int i = 0; i < 6; ++i) {
                                         std::this_thread::sleep_for(100ms);
                                         sink.write("ab", 2);
                                       }
                                       sink.done();
                                       return true;
                                     });
  });
  auto client = CreateHttpClient();
  client->Options().stallTimeout = 300ms;
  HttpRequest r = client->Get(http.Url("/slow"));
  PollUntilDone(*client, {&r});
  EXPECT_FALSE(r.Failed()) << r.Error();
  EXPECT_EQ(r.Text(), "abababababab");
}

TEST(HttpClient, BodiesOverTheCapAreNetworkErrors) {
  HttpTestServer http;
  const std::string big(5000, 'x');
  http.server.Get("/announced", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "text/plain");
  });
  http.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      // Ten writes of 500 bytes also make 5000, but no length is sent ahead, so the client can
      // find the excess only by counting what arrives.
      for (int i = 0; i < 10; ++i) sink.write(big.data(), 500);
      sink.done();
      return true;
    });
  });
  http.server.Get("/fits", [&](const httplib::Request&, httplib::Response& res) {
    // Exactly as many bytes as the cap, which are still accepted.
    res.set_content(big.substr(0, 1000), "text/plain");
  });
  auto client = CreateHttpClient();
  client->Options().maxBodyBytes = 1000;
  HttpRequest announced = client->Get(http.Url("/announced"));
  HttpRequest chunked = client->Get(http.Url("/chunked"));
  HttpRequest fits = client->Get(http.Url("/fits"));
  PollUntilDone(*client, {&announced, &chunked, &fits});
  for (const HttpRequest* r : {&announced, &chunked}) {
    ASSERT_TRUE(r->IsDone()) << r->Url();
    EXPECT_TRUE(r->IsNetworkError()) << r->Url();
    EXPECT_EQ(r->Error(), "Response body larger than 1000 bytes from " + r->Url());
    // What had arrived before the cap was passed is not handed out as a partial body.
    EXPECT_EQ(r->Text(), "");
  }
  EXPECT_FALSE(fits.Failed()) << fits.Error();
  EXPECT_EQ(fits.Text().size(), 1000u);
}

TEST(HttpClient, SeveralTransfersRunAtOnce) {
  // Each answer waits until all four requests have reached the server: a client that ran them
  // one after the other would get only "alone" answers.
  constexpr int kCount = 4;
  // Guards arrived, which the handlers change from several server threads at once.
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  HttpTestServer http;
  http.server.Get(R"(/part/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(m);
    ++arrived;
    cv.notify_all();
    // Waiting releases the lock, so that the other handlers can enter and count themselves. The
    // result is whether all four had arrived; after 3 s without them it is false, and the handler
    // answers instead of hanging.
    bool together = cv.wait_for(lock, 3s, [&] { return arrived >= kCount; });
    // The captured digits go back in the answer, so a mix-up between the transfers would show.
    res.set_content(std::string(together ? "together " : "alone ") + req.matches[1].str(),
                    "text/plain");
  });
  auto client = CreateHttpClient();
  std::vector<HttpRequest> requests;
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(client->Get(http.Url("/part/" + std::to_string(i))));
  }
  // The requests count as active from the call to Get, before any Poll.
  EXPECT_EQ(client->ActiveCount(), static_cast<std::size_t>(kCount));
  // Pointers to the elements are fine here because the vector no longer grows; another push_back
  // could move them.
  PollUntilDone(*client, {&requests[0], &requests[1], &requests[2], &requests[3]});
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(requests[i].Text(), "together " + std::to_string(i)) << requests[i].Error();
  }
}

TEST(HttpClient, DroppingAHandleCancelsItsTransfer) {
  // This port takes connections but never answers, so the transfers below end only by being
  // dropped, cancelled or closed.
  RawPort silent(true);
  auto client = CreateHttpClient();
  HttpRequest kept = client->Get(silent.Url("/kept"));
  {
    HttpRequest dropped = client->Get(silent.Url("/dropped"));
    client->Poll();
    EXPECT_EQ(client->ActiveCount(), 2u);
  }
  // Leaving the scope destroyed the only handle to /dropped. The count is read after one more
  // Poll, and the request that still has a handle goes on.
  client->Poll();
  EXPECT_EQ(client->ActiveCount(), 1u);
  // The handle reads as done and failed straight after Cancel, with no Poll in between; the test
  // polls before it checks the count.
  kept.Cancel();
  EXPECT_TRUE(kept.IsDone());
  EXPECT_TRUE(kept.IsNetworkError());
  EXPECT_EQ(kept.Error(), "Request cancelled");
  client->Poll();
  EXPECT_EQ(client->ActiveCount(), 0u);

  // A handle that outlives its client reads as failed.
  HttpRequest orphan = client->Get(silent.Url("/orphan"));
  // Closing the client fails what is still unfinished with a message of its own, and the handle
  // can be read after the client is gone.
  client.reset();
  EXPECT_TRUE(orphan.IsDone());
  EXPECT_TRUE(orphan.IsNetworkError());
  EXPECT_EQ(orphan.Error(), "Request cancelled: the HTTP client was closed");

  // A handle that never belonged to a request also reads as done and failed, so a loop waiting for
  // IsDone does not hang on it.
  HttpRequest none;
  EXPECT_TRUE(none.IsDone() && none.IsNetworkError());
}

}  // namespace
}  // namespace camins
