// Standing pictures have their foot at the decoration's position and turn to the camera about it;
// flat ones are centred on it and turned by the entry's angle. The river reuses the path trail's
// smooth stroke in the colours of water.
#include "navigation/MapDecorationBuilder.h"

#include <map>

#include "engine/drawing/Graphics.h"
#include "engine/drawing/Pictures.h"
#include "engine/drawing/SpriteRenderer.h"
#include "navigation/FaceCamera.h"
#include "navigation/MapDrawOrder.h"
#include "navigation/MapGround.h"
#include "navigation/MapPictures.h"
#include "navigation/PathTrail.h"

namespace camins {

namespace {
constexpr Vector2 kFoot{0.5f, 0.06f};  // the pivot of a standing picture
const Color kMeadow = Color::Hex(0x9FCF7F);
const Color kMeadowLight = Color::Hex(0xB3DC8F);
const Color kMeadowDark = Color::Hex(0x8CC06C);

// Patches of the meadow, as fractions of the land: centre and size.
struct Patch {
  float x, y, w, h;
  bool light;
};
// On land from (0, 0) to (100, 50), the first patch is centred at (15, 41.5) and measures 25 by 9
// units.
constexpr Patch kPatches[] = {
    {0.15f, 0.83f, 0.25f, 0.18f, true},  {0.54f, 0.89f, 0.33f, 0.15f, true},
    {0.85f, 0.72f, 0.23f, 0.22f, true},  {0.31f, 0.44f, 0.31f, 0.22f, true},
    {0.73f, 0.30f, 0.35f, 0.26f, true},  {0.14f, 0.14f, 0.20f, 0.16f, true},
    {0.44f, 0.63f, 0.19f, 0.11f, false}, {0.88f, 0.12f, 0.19f, 0.15f, false},
    {0.10f, 0.52f, 0.15f, 0.11f, false}, {0.62f, 0.08f, 0.21f, 0.10f, false}};

// Decoded once per map: several entries share a kind.
class DecorationPictures {
 public:
  // The picture file is named after the kind, and its pixels per unit are set from the kind's
  // size. A tree picture 420 pixels high, with a size of 4.2, gets 100 pixels per unit and so
  // stands 4.2 units high at scale 1, whatever resolution it was painted in.
  Sprite Get(DecorationKind kind) {
    auto it = cache_.find(kind);
    if (it != cache_.end()) return it->second;
    Sprite s = Load(std::string("pictures/decoration/") + MapLayout::KindName(kind) + ".png",
                    MapDecorationBuilder::Stands(kind) ? kFoot : Vector2{0.5f, 0.5f});
    // Standing pictures and bridges are as tall (or long) as their kind's size at scale 1.
    if (s && MapDecorationBuilder::Stands(kind))
      s.pixelsPerUnit = s.rect.height / MapDecorationBuilder::SizeOf(kind);
    else if (s && kind == DecorationKind::Bridge)
      s.pixelsPerUnit = s.rect.width / MapDecorationBuilder::SizeOf(kind);
    // Stored after the rescaling, so later hits need no further work. An empty sprite is stored
    // too, so a picture that failed to load is not tried again for the next entry.
    return cache_[kind] = s;
  }
  // Without a current Graphics this gives an empty sprite, which callers carry on with: Get skips
  // its division and Stretch returns early.
  static Sprite Load(const std::string& path, Vector2 pivot, float pixelsPerUnit = 100) {
    return Graphics::HasCurrent() ? Pictures::Load(path, pivot, pixelsPerUnit) : Sprite();
  }

 private:
  std::map<DecorationKind, Sprite> cache_;
};

// Hills and fields at 2 come above the patches at 1 and below water at 3; bridges at 4 cross the
// water and stay under the standing kinds at 6.
int OrderOf(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Hill:
    case DecorationKind::Field:
      return MapDrawOrder::ground + 2;
    case DecorationKind::Lake:
    case DecorationKind::River:
      return MapDrawOrder::water;
    case DecorationKind::Bridge:
      return MapDrawOrder::water + 1;
    default:
      return MapDrawOrder::decoration;
  }
}

// Returns the new renderer so that the caller can go on to set it up, as Ground does with the
// patch colour.
SpriteRenderer& SpriteOn(GameObject& o, const Sprite& sprite, int order) {
  auto& r = o.AddComponent<SpriteRenderer>();
  r.sprite = sprite;
  r.sortingOrder = order;
  return r;
}

// A flat picture stretched over `size` world units.
void Stretch(GameObject& o, const Sprite& sprite, Vector2 size) {
  // An empty sprite has no size to divide by, so the object keeps its scale.
  if (!sprite) return;
  // The picture's own size in world units at scale 1: 200 pixels at 100 per unit are 2 units, so a
  // wanted width of 6 gives a scale of 3. Width and height are scaled separately, so proportions
  // may change.
  const float w = sprite.rect.width / sprite.pixelsPerUnit;
  const float h = sprite.rect.height / sprite.pixelsPerUnit;
  o.transform().SetLocalScale({size.x / w, size.y / h, 1});
}

// The land as one untextured fill, with soft lighter and darker patches on it.
void Ground(const MapLayout& layout, GameObject& ground) {
  const Vector2 size = layout.groundMax - layout.groundMin;
  auto& land = ground.AddComponent<MapGround>();
  land.sortingOrder = MapDrawOrder::ground;
  land.min = layout.groundMin;
  land.max = layout.groundMax;
  land.color = kMeadow;
  const Sprite patch =
      DecorationPictures::Load("pictures/decoration/meadow-patch.png", {0.5f, 0.5f});
  for (const Patch& p : kPatches) {
    GameObject& o = GameObject::Create("Patch", &ground);
    o.transform().SetPosition(
        {layout.groundMin.x + p.x * size.x, layout.groundMin.y + p.y * size.y, 0});
    SpriteOn(o, patch, MapDrawOrder::ground + 1).color = p.light ? kMeadowLight : kMeadowDark;
    Stretch(o, patch, {p.w * size.x, p.h * size.y});
  }
}

// The points are map coordinates already, hence world space: the object's own placement must not
// shift them.
void River(GameObject& o, const DecorationLayout& d) {
  auto& water = o.AddComponent<PathTrail>();
  water.sortingOrder = MapDrawOrder::water;
  std::vector<Vector3> points;
  for (Vector2 p : d.points) points.push_back({p.x, p.y, 0});
  water.SetPositions(points);
  water.useWorldSpace = true;
  water.edgeWidth = 0.25f;
  // The authored width includes both edges: 2 leaves 1.5 for the water between edges of 0.25. The
  // floor of 0.1 keeps some water in rivers narrower than 0.6.
  water.SetWidth(std::max(0.1f, d.width - 2 * water.edgeWidth));
  water.SetColor(Color::Hex(0x5DB7E3));
  water.edgeColor = Color::Hex(0xD9C79A);
  water.dashColor = Color::Hex(0xFFFFFF, 0.55f);
  water.dashWidth = 0.18f;
  water.dashLength = 1.2f;
  water.gapLength = 2.6f;
}
}  // namespace

// Get divides by this to scale the picture and Build multiplies by it for the shadow, so a change
// here moves both together. Areas fall to the default, as they carry their own size.
float MapDecorationBuilder::SizeOf(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Tree:
      return 4.2f;
    case DecorationKind::Pine:
      return 4.8f;
    case DecorationKind::Bush:
      return 1.7f;
    case DecorationKind::Rock:
      return 1.4f;
    case DecorationKind::Flowers:
      return 1.5f;
    case DecorationKind::House:
      return 4.4f;
    case DecorationKind::Bridge:
      return 4.8f;
    default:
      return 1;
  }
}

// Decides the pivot and scaling in Get as well as the object structure in Build, so a new standing
// kind needs an entry here and in SizeOf.
bool MapDecorationBuilder::Stands(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Tree:
    case DecorationKind::Pine:
    case DecorationKind::Bush:
    case DecorationKind::Rock:
    case DecorationKind::Flowers:
    case DecorationKind::House:
      return true;
    default:
      return false;
  }
}

void MapDecorationBuilder::Build(const MapLayout& layout, GameObject& parent) {
  DecorationPictures pictures;
  Ground(layout, GameObject::Create("Ground", &parent));
  const Sprite shadow = MapPictures::Picture("marker-shadow.png");

  for (const DecorationLayout& d : layout.decoration) {
    GameObject& o = GameObject::Create(MapLayout::KindName(d.kind), &parent);
    o.transform().SetPosition(d.position);
    // Handled before the picture lookup, because a river is drawn as a stroke and has no picture
    // to load.
    if (d.kind == DecorationKind::River) {
      River(o, d);
      continue;
    }
    const Sprite sprite = pictures.Get(d.kind);
    if (Stands(d.kind)) {
      // The shadow lies on the ground; the picture stands on it, facing the camera.
      if (d.kind != DecorationKind::Flowers) {
        GameObject& s = GameObject::Create("Shadow", &o);
        SpriteOn(s, shadow, MapDrawOrder::decoration - 1);
        // A tree at scale 1 gets a shadow 4.2 * 0.75 = 3.15 units wide and about 1.42 high.
        const float width = SizeOf(d.kind) * d.scale * 0.75f;
        Stretch(s, shadow, {width, width * 0.45f});
      }
      GameObject& standing = GameObject::Create("Picture", &o);
      standing.AddComponent<FaceCamera>();
      // The scale goes on this child and not on the entry's object, since the shadow's width
      // already includes it and would otherwise be scaled twice.
      standing.transform().SetLocalScale({d.scale, d.scale, 1});
      SpriteOn(standing, sprite, OrderOf(d.kind));
      continue;
    }
    o.transform().SetLocalEulerAngles({0, 0, d.angle});
    SpriteOn(o, sprite, OrderOf(d.kind));
    // A bridge keeps its proportions, so scale 1.5 makes it 4.8 * 1.5 = 7.2 units long; areas are
    // stretched to their authored size instead.
    if (d.kind == DecorationKind::Bridge)
      o.transform().SetLocalScale({d.scale, d.scale, 1});
    else
      Stretch(o, sprite, d.size);
  }
}

}  // namespace camins
