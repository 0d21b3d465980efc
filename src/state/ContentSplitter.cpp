// The server layout's splitter; see ContentSplitter.h.
#include "state/ContentSplitter.h"

#include <cstdint>

#include "state/ContentJson.h"
#include "state/Subject.h"

namespace camins {

namespace {

// The white space that trimming removes: the ASCII controls and the Unicode space separators.
bool IsWhiteSpace(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

// Length of the UTF-8 sequence starting at text[i] if it is white space, else 0.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return IsWhiteSpace(b0) ? 1 : 0;
  // Sequences of four bytes need no decoding: the highest code point IsWhiteSpace knows is U+3000,
  // which takes three. Those, stray continuation bytes and sequences cut off by the text's end
  // give 0, so trimming stops at them.
  std::size_t n = (b0 & 0xe0) == 0xc0 ? 2 : (b0 & 0xf0) == 0xe0 ? 3 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  // The lead byte gives the top bits and each continuation byte six more: e2 80 89 goes 0x02,
  // 0x80, 0x2009, which is white space, so the result is 3.
  std::uint32_t c = b0 & (n == 2 ? 0x1f : 0x0f);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  return IsWhiteSpace(c) ? n : 0;
}

void Count(const Quiz& quiz, SubjectCounts& counts) {
  // Leaves before the cast when the theme has no display name, so such a quiz adds to no count.
  if (!SubjectDisplayName(quiz.theme)) return;
  switch (static_cast<Subject>(quiz.theme)) {
    case Subject::Mates:
      ++counts.questionNumMates;
      break;
    case Subject::Llengua:
      ++counts.questionNumLlengua;
      break;
    case Subject::Medi:
      ++counts.questionNumMedi;
      break;
    case Subject::Angles:
      ++counts.questionNumAngles;
      break;
    case Subject::Castella:
      ++counts.questionNumCastella;
      break;
  }
}

std::string SliceName(int pass) {
  return "slice " + std::to_string(pass + 1) + " of " +
         std::to_string(ContentSplitter::kQuizSlices) + " (quiz point " + std::to_string(pass) +
         ")";
}

MapResult<SplitContent> Fail(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

std::string ContentSplitter::Clean(std::string_view dirty) {
  std::size_t begin = 0, end = dirty.size();
  while (begin < end) {
    std::size_t n = WhiteSpaceAt(dirty, begin);
    if (n == 0) break;
    begin += n;
  }
  while (end > begin) {
    // Step back to the start of the last UTF-8 sequence.
    std::size_t start = end - 1;
    // Goes back over at most two continuation bytes, as WhiteSpaceAt accepts no sequence longer
    // than three, and not past begin.
    while (start > begin && end - start < 3 &&
           (static_cast<unsigned char>(dirty[start]) & 0xc0) == 0x80) {
      --start;
    }
    std::size_t n = WhiteSpaceAt(dirty, start);
    // The white space must reach exactly to end. A space followed by a stray continuation byte
    // gives n = 1 for two bytes, so both stay.
    if (n == 0 || start + n != end) break;
    end = start;
  }
  std::string text;
  text.reserve(end - begin);
  while (begin < end) {
    std::size_t lf = dirty.find('\n', begin);
    // A line feed found in the trimmed tail lies beyond end and must not lengthen the last piece.
    if (lf == std::string_view::npos || lf > end) lf = end;
    text.append(dirty.data() + begin, lf - begin);
    begin = lf + 1;
  }
  return text;
}

MapResult<SplitContent> ContentSplitter::Split(std::string_view dirty) {
  // Cleaning comes first so that a "]" and "," on separate lines join into the "]," searched for
  // below. The view points into text, which therefore has to outlive every slice.
  const std::string text = Clean(dirty);
  const std::string_view view(text);
  SplitContent result;
  result.quizes.quizes.reserve(kQuizSlices);
  std::size_t p = 0;
  bool restTaken = false;  // the previous slice had no "]," and ran to the text's end
  for (int pass = 0; pass < kQuizSlices; ++pass) {
    auto found = [pass] {
      return "the content holds only " + std::to_string(pass) + " quiz slices, " +
             std::to_string(kQuizSlices) + " are needed";
    };
    if (restTaken) {
      return Fail(found() + " (no \"],\" after " + SliceName(pass - 1) + ")");
    }
    std::size_t b = view.find('[', p);
    if (b == std::string_view::npos) return Fail(found() + " (no further \"[\")");
    std::size_t s = view.find('{', b);
    if (s == std::string_view::npos) return Fail(found() + " (no \"{\" after the last \"[\")");
    // The cut is purely textual: the first "]," after the "{" ends the slice, wherever it stands.
    std::size_t e = view.find("],", s);
    std::string_view slice;
    if (e != std::string_view::npos) {
      slice = view.substr(s, e - s);
    } else {
      // Keeps the unsigned subtraction below from wrapping when the "{" is the last character.
      if (view.size() - s < 2) {
        return Fail(SliceName(pass) + " is cut short: the text ends right after its \"{\"");
      }
      // With no "]," left, the slice runs to the end of the text less its last two characters:
      // "{...}]}" gives "{...}".
      slice = view.substr(s, view.size() - s - 2);
      restTaken = true;
    }
    MapResult<Quiz> quiz = JsonMapper::FromText<Quiz>(slice);
    if (!quiz) return Fail(SliceName(pass) + " is not one Quiz object: " + quiz.error);
    result.quizes.quizes.push_back(std::move(*quiz.value));
    // After a slice without "]," this is npos, but the restTaken test returns before another pass
    // could search from it.
    p = e;
  }
  for (Quiz& quiz : result.quizes.quizes) {
    // A theme without a display name keeps the subjectName that came with the quiz.
    if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
  }
  result.counts = CountSubjects(result.quizes);
  return {std::move(result), {}};
}

SubjectCounts ContentSplitter::CountSubjects(const Quizes& content) {
  SubjectCounts counts;
  for (const Quiz& quiz : content.quizes) Count(quiz, counts);
  return counts;
}

}  // namespace camins
