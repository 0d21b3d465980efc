// The commands of camins-tool; each returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace camins::tool {

using Args = std::vector<std::string>;

// save show FILE: the stored record of a save file as one line of JSON.
int SaveShow(const Args& args);
// save write IN.json OUT: that JSON written as a save file.
int SaveWrite(const Args& args);
// content split FILE: the server layout → JSON of the 22 quizzes and the per-subject counts.
int ContentSplit(const Args& args);
// content check FILE: one line per broken content rule or authoring slip; 1 if any.
int ContentCheck(const Args& args);
// content pack IN.json OUT: a {"quizes": [...]} document → the server layout.
int ContentPack(const Args& args);
// content voice IN.json OUTDIR [--all] [--lang L] [--base DIR]: a spoken sound for each question
// without one, written into OUTDIR, its address into the content.
int ContentVoice(const Args& args);
// serve DIR [--port N] [--bind ADDR]: read-only static content server.
int Serve(const Args& args);
// map check NAME|FILE [--assets DIR]: one line per fault of a map layout; exit 1 on any.
int MapCheck(const Args& args);

}  // namespace camins::tool
