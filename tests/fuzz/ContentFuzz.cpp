// Fuzz target for downloaded and packaged quiz content: the splitter of the server layout, and
// the JSON mapping of a whole content document, whose quizzes must survive packing and splitting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/JsonMapper.h"
#include "fuzz/FuzzCheck.h"
#include "state/ContentJson.h"
#include "state/ContentPacker.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins {
namespace {

void CheckSplit(std::string_view text) {
  MapResult<SplitContent> split = ContentSplitter::Split(text);
  if (!split) {
    CAMINS_FUZZ_CHECK(!split.error.empty(), "a refused text says why");
    return;
  }
  const auto& quizes = split.value->quizes.quizes;
  CAMINS_FUZZ_CHECK(quizes.size() == std::size_t(ContentSplitter::kQuizSlices), "22 quizzes");
  SubjectCounts expected;
  for (const Quiz& q : quizes) {
    const char* name = SubjectDisplayName(q.theme);
    if (!name) continue;
    CAMINS_FUZZ_CHECK(q.subjectName == name, "a quiz is named after its theme");
    std::int32_t* counts[] = {&expected.questionNumMates, &expected.questionNumLlengua,
                              &expected.questionNumMedi, &expected.questionNumAngles,
                              &expected.questionNumCastella};
    ++*counts[q.theme];
  }
  CAMINS_FUZZ_CHECK(split.value->counts == expected, "the counts are the quizzes per theme");
}

// A teacher's content, packed by camins-tool into the server layout, splits back unchanged.
void CheckPackedRoundTrip(std::string_view text) {
  MapResult<Quizes> mapped = JsonMapper::FromText<Quizes>(text);
  if (!mapped) {
    CAMINS_FUZZ_CHECK(!mapped.error.empty(), "a refused document says why");
    return;
  }
  const auto& found = mapped.value->quizes;
  if (found.empty()) return;
  // However many quizzes the document has, 22 are packed, repeating them in order.
  Quizes content;
  for (int k = 0; k < ContentSplitter::kQuizSlices; ++k)
    content.quizes.push_back(found[static_cast<std::size_t>(k) % found.size()]);
  MapResult<SplitContent> split = ContentSplitter::Split(ContentPacker::Pack(content));
  CAMINS_FUZZ_CHECK(split, "packed content always splits");
  for (Quiz& q : content.quizes)
    if (const char* name = SubjectDisplayName(q.theme)) q.subjectName = name;
  CAMINS_FUZZ_CHECK(split.value->quizes == content, "packed content splits back unchanged");
}

}  // namespace
}  // namespace camins

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  camins::CheckSplit(text);
  camins::CheckPackedRoundTrip(text);
  return 0;
}
