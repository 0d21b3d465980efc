/*
 * Draws new offsets on each update, one per code point of the label, and keeps them for painting
 * until the next.
 */
#include "engine/text/TextJitter.h"

#include "engine/core/GameObject.h"
#include "engine/text/FontEngine.h"
#include "engine/text/Text.h"

namespace camins {

void TextJitter::Update() {
  Text* text = gameObject().GetComponent<Text>();
  // The last entry is the text's length, not a glyph.
  std::size_t glyphs = text ? CodePointStarts(text->text).size() - 1 : 0;
  offsets_.resize(glyphs);
  std::uniform_real_distribution<float> d(-1.f, 1.f);
  for (Vector2& o : offsets_) o = {d(random_) * strength, d(random_) * strength};
}

Vector2 TextJitter::Offset(std::size_t index) const {
  return index < offsets_.size() ? offsets_[index] : Vector2();
}

}  // namespace camins
