// The answer to a GET or HEAD for an open file, with the validators and the byte range a client
// may ask for. The bytes are sent from the file as the client reads them, never read in whole.
#pragma once

#include <sys/stat.h>

#include <string>

#include "FileDescriptor.h"
#include "HttpRequest.h"
#include "HttpResponse.h"

namespace camins::http {

// What the answer says about the file beyond its bytes.
struct FileAnswer {
  std::string contentType;
  std::string cacheControl;
  // "gzip" when the file is the compressed copy of what was asked for; empty otherwise.
  std::string contentEncoding;
};

// 200 with an ETag (from the file's size and time) and a Last-Modified; 304 when the client's copy
// is that one (If-None-Match, or If-Modified-Since when no If-None-Match is sent); 206 for one
// byte range and 416 for one past the end. Several ranges, or a range that cannot be read, get the
// whole file: never more bytes than the file has.
HttpResponse AnswerWithFile(const HttpRequest& request, FileDescriptor file,
                            const struct stat& info, const FileAnswer& answer);

}  // namespace camins::http
