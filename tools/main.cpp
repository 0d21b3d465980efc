// camins-tool: the developer's and teacher's aid for save files, content, maps and the classroom
// content server. Each command lives in its own file; this table only dispatches.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommands.h"

namespace {

// main compares the leading arguments with the rows of kCommands in order; the first match
// receives the remaining arguments, and its return value becomes the exit code. Usage prints from
// the same rows, so one new row both enables a command and documents it.
struct Command {
  const char* group;
  // Null for a command matched by its group alone, such as serve.
  const char* verb;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

const Command kCommands[] = {
    {"save", "show", "save show FILE", camins::tool::SaveShow},
    {"save", "write", "save write IN.json OUT", camins::tool::SaveWrite},
    {"content", "split", "content split FILE", camins::tool::ContentSplit},
    {"content", "check", "content check FILE", camins::tool::ContentCheck},
    {"content", "pack", "content pack [--force] IN.json OUT", camins::tool::ContentPack},
    {"content", "voice", "content voice IN.json OUTDIR [--all] [--lang ca|en|es] [--base DIR]",
     camins::tool::ContentVoice},
    {"map", "check", "map check NAME|FILE [--assets DIR]", camins::tool::MapCheck},
    {"serve", nullptr, "serve DIR [--web DIR] [--port N] [--bind ADDR]", camins::tool::Serve},
    {nullptr, nullptr, nullptr, nullptr},
};

int Usage() {
  std::fprintf(stderr, "usage: camins-tool COMMAND ...\n");
  for (const Command& c : kCommands)
    if (c.group) std::fprintf(stderr, "  camins-tool %s\n", c.usage);
  // Serve also returns 2 for bad arguments, keeping 1 for failures.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const Command& c : kCommands) {
    // The closing row's null group must not reach the string comparison below.
    if (!c.group) continue;
    std::string verb = c.verb ? c.verb : "";
    bool grouped = !verb.empty();
    // The size test comes first so that args[0] and args[1] exist; "save" alone falls through to
    // Usage.
    if (args.size() >= (grouped ? 2u : 1u) && args[0] == c.group && (!grouped || args[1] == verb)) {
      // "save show F" passes on {F}; "serve D" passes on {D}.
      return c.run(std::vector<std::string>(args.begin() + (grouped ? 2 : 1), args.end()));
    }
  }
  return Usage();
}
