// The world of a map scene: the navigation's decoration, markers, paths and destination sign,
// with the map's own ground, traveller, speech bubble and critters. The camera looks straight at
// the map's plane, so that the map's point under a finger stays under it while dragging.
#include "scenes/MapWorld.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Drawable.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/Pictures.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WidgetFactory.h"
#include "map/FoxLook.h"
#include "map/MovingBob.h"
#include "navigation/BigFootBehaviour.h"
#include "navigation/FoxBehaviour.h"
#include "navigation/Graph.h"
#include "navigation/GroundPicture.h"
#include "navigation/MapDecorationBuilder.h"
#include "navigation/MapDrawOrder.h"
#include "navigation/MapPictures.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"

namespace camins {

namespace {

// Above the markers' layers: the critters, the bushes in front of the big-foot.
constexpr int kCritter = MapDrawOrder::markers - 1;
constexpr int kCritterFront = MapDrawOrder::markers;

constexpr Vector2 kFeet{0.5f, 0.04f};  // pictures of things that stand on the ground

// A picture of the scene; none where nothing draws (a test without a renderer).
Sprite ScenePicture(const std::string& path, Vector2 pivot, float pixelsPerUnit) {
  return Graphics::HasCurrent() ? Pictures::Load(path, pivot, pixelsPerUnit) : Sprite();
}

SpriteRenderer& Picture(GameObject& o, const Sprite& sprite, int order) {
  SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
  r.sprite = sprite;
  r.sortingOrder = order;
  return r;
}

GameObject& Child(GameObject& parent, const std::string& name, Vector3 local = {}) {
  GameObject& o = GameObject::Create(name, &parent);
  o.transform().SetLocalPosition(local);
  return o;
}

// The ground and decoration do not change while the map is shown: a software back end draws them
// once into a picture that follows the view.
void MarkStill(GameObject& o) {
  for (auto& c : o.components())
    if (auto* d = dynamic_cast<Drawable*>(c.get())) d->still = true;
  for (std::size_t i = 0; i < o.childCount(); ++i) MarkStill(*o.GetChild(i));
}

// The map's own illustrated ground in place of the plain meadow: the picture holds the ground and
// 16 world units of surround on every side, at 16 pixels a unit.
GroundPicture* PaintGround(GameObject& decoration, const MapLayout& layout, const MapTheme& theme) {
  if (!Graphics::HasCurrent()) return nullptr;
  GameObject& ground = GameObject::Create("IllustratedGround", &decoration);
  GroundPicture& picture = ground.AddComponent<GroundPicture>();
  int pw = 0, ph = 0;
  if (!picture.Begin("pictures/map/grounds/" + theme.ground + ".png", pw, ph)) {
    Destroy(ground);
    return nullptr;
  }
  if (GameObject* meadow = decoration.Find("Ground")) {
    meadow->SetActive(false);
    picture.meadow = meadow->Weak();
  }
  Vector2 centre = (layout.groundMin + layout.groundMax) * 0.5f;
  ground.transform().SetPosition({centre.x, centre.y, 0});
  picture.renderers.push_back(
      Picture(ground, Sprite(), MapDrawOrder::ground).WeakAs<SpriteRenderer>());
  const float w = float(pw) / 16, h = float(ph) / 16;  // world units at 16 pixels a unit
  Vector2 pictured{w - 32, h - 32};
  Vector2 wanted = layout.groundMax - layout.groundMin;
  if (pictured.x > 0 && pictured.y > 0)
    ground.transform().SetLocalScale({wanted.x / pictured.x, wanted.y / pictured.y, 1});
  // Its mirror images all round carry the surround on, so that a view of a point near the edge
  // shows more land rather than the bare background.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      GameObject& mirror = Child(ground, "GroundMirror", {float(dx) * w, float(dy) * h, 0});
      mirror.transform().SetLocalScale({dx ? -1.f : 1.f, dy ? -1.f : 1.f, 1});
      picture.renderers.push_back(
          Picture(mirror, Sprite(), MapDrawOrder::ground).WeakAs<SpriteRenderer>());
    }
  return &picture;
}

// The bubble above the traveller: a world overlay below its object, so that the traveller's
// messages reach it, with the play button in the subject's colour.
void Bubble(GameObject& player) {
  // World units per layout unit: at the default zoom the bubble reads like the screen's widgets.
  constexpr float kUnit = 0.022f;
  Canvas& canvas = WidgetFactory::MakeWorldCanvas("AccesPanel", &player, {480, 330}, kUnit);
  canvas.gameObject().transform().SetLocalPosition({0, 4.4f + 330 * kUnit / 2, -0.3f});
  GameObject& root = canvas.gameObject();
  RectTransform& bubble = WidgetFactory::MakeRect(root, "Bafarada", {480, 330});
  Image& panel = WidgetFactory::MakePanel(bubble.gameObject(), "Panel", {460, 250}, Style::panel);
  panel.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0});
  panel.raycastTarget = false;
  Image& tail = WidgetFactory::MakeImage(
      bubble.gameObject(), "Tail", ScenePicture("pictures/map/bubble-tail.png", {0.5f, 0.5f}, 100),
      {96, 64});
  tail.color = Style::panel;
  tail.raycastTarget = false;
  tail.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 18});
  Button& play = WidgetFactory::MakeButton(panel.gameObject(), "AccesButton", "Prova", {},
                                           Style::primary, {400, 190});
  Text* label = nullptr;
  if (GameObject* t = play.gameObject().Find("Text")) {
    label = t->GetComponent<Text>();
    label->fontSize = 46;
    label->lineSpacing = 0.95f;
  }
  AccesPanel& access = root.AddComponent<AccesPanel>();
  access.bafarada = bubble.WeakAs<RectTransform>();
  access.accesButton = play.WeakAs<Button>();
  if (label) access.text = label->WeakAs<Text>();
  WeakRef<AccesPanel> a = access.WeakAs<AccesPanel>();
  play.onClick.AddListener([a] {
    if (a) a->PlayQuizPoint();
  });
  bubble.gameObject().SetActive(false);
}

PlayerController& Traveller(const MapPictures& pictures, GameObject*& camTarget) {
  GameObject& player = GameObject::Create("Player");
  player.SetTag("Player");
  Animator& anim = player.AddComponent<Animator>();
  GameObject& figure = Child(player, "Figure");
  Picture(figure, ScenePicture("pictures/map/traveller.png", kFeet, 70), MapDrawOrder::traveller);
  MovingBob& bob = figure.AddComponent<MovingBob>();
  bob.anim = anim.WeakAs<Animator>();
  BoxCollider& body = player.AddComponent<BoxCollider>();
  body.center = {0, 2, 0};
  body.size = {2.2f, 4, 2};
  camTarget = &Child(player, "CamTarget");
  Bubble(player);
  SelectedDestiny& destiny = SelectedDestinyLook::Build(Child(player, "SelectedDestiny"), pictures);

  PlayerController& traveller = player.AddComponent<PlayerController>();
  traveller.actor = figure.Weak();
  traveller.anim = anim.WeakAs<Animator>();
  traveller.destinyMark = destiny.WeakAs<SelectedDestiny>();
  // Beside the marker's badge rather than in front of it, so that the badge stays readable.
  traveller.positionOffset = {2.1f, 0.9f, 0};
  traveller.minSpeed = 2;
  traveller.maxSpeed = 18;
  return traveller;
}

void Critters(const MapLayout& layout, PlayerController& traveller) {
  GameObject& root = GameObject::Create("Critters");
  for (const CritterLayout& c : layout.critters) {
    if (c.kind == CritterKind::Fox) {
      GameObject& fox = Child(root, "Fox");
      fox.transform().SetPosition(c.position);
      BoxCollider& volume = fox.AddComponent<BoxCollider>();
      volume.isTrigger = true;
      volume.size = c.trigger;
      Animator& anim = fox.AddComponent<Animator>();
      FoxBehaviour& behaviour = fox.AddComponent<FoxBehaviour>();
      if (c.lookAt) {
        GameObject& target = Child(root, "FoxLookAt");
        target.transform().SetPosition(*c.lookAt);
        behaviour.lookAtTarget = target.Weak();
      } else {
        behaviour.lookAtTarget = traveller.gameObject().Weak();
      }
      GameObject& look = Child(fox, "FoxSprite");
      Picture(look, ScenePicture("pictures/map/fox.png", kFeet, 90), kCritter);
      FoxLook& hop = look.AddComponent<FoxLook>();
      hop.anim = anim.WeakAs<Animator>();
    } else {
      GameObject& bigfoot = Child(root, "BigFoot");
      bigfoot.transform().SetPosition(c.position);
      BoxCollider& volume = bigfoot.AddComponent<BoxCollider>();
      volume.isTrigger = true;
      volume.size = c.trigger;
      GameObject& figure = Child(bigfoot, "BigFootSprite");
      Picture(figure, ScenePicture("pictures/map/bigfoot.png", kFeet, 90), kCritter);
      // The bushes it hides behind while sunk.
      GameObject& bushes = Child(bigfoot, "Bushes", {0, -0.3f, 0});
      Picture(bushes, ScenePicture("pictures/decoration/bush.png", kFeet, 70), kCritterFront);
      bushes.transform().SetLocalScale({1.9f, 1.6f, 1});
      BigFootBehaviour& behaviour = bigfoot.AddComponent<BigFootBehaviour>();
      behaviour.bigfootSprite = figure.Weak();
      behaviour.duration = c.duration;
    }
  }
}

}  // namespace

MapTheme ThemeOf(const std::string& scene) {
  if (scene == "MapCicleMitja") return {"ground-forest", Color::Hex(0x2F6B3A)};
  if (scene == "MapCicleSuperior") return {"ground-coast", Color::Hex(0x3B8FC4)};
  return {"ground-village", Color::Hex(0xD9C58A)};
}

MapWorld BuildMapWorld(const MapLayout& layout, const MapTheme& theme) {
  MapWorld world;

  Camera& main = Camera::CreateMain("Main Camera", {0, 0, -kFollowDistance}, 20);
  main.backgroundColor = theme.surround;
  main.farClipPlane = 400;
  if (CameraBrain* brain = main.gameObject().GetComponent<CameraBrain>())
    brain->defaultBlend = 1.6f;

  const MapPictures pictures = MapPictures::Load();

  GameObject& decoration = GameObject::Create("Decoration");
  MapDecorationBuilder::Build(layout, decoration);
  world.ground = PaintGround(decoration, layout, theme);
  MarkStill(decoration);

  // The path drawer keeps its own trail template; the lines it draws lie below it.
  GameObject& graphObject = GameObject::Create("Graph");
  Graph& graph = graphObject.AddComponent<Graph>();
  PathDrawer& drawer = GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
  drawer.graph = graph.WeakAs<Graph>();
  graph.pathDrawer = drawer.WeakAs<PathDrawer>();

  world.quizPoints = &GameObject::Create("QuizPoints");
  world.markers = QuizPointsBuilder::Build(layout, *world.quizPoints, pictures);
  for (QuizPointUI* marker : world.markers) {
    if (NodeComponent* node = marker->gameObject().GetComponent<NodeComponent>()) {
      node->graph = graph.WeakAs<Graph>();
      graph.nodes.push_back(node->WeakAs<NodeComponent>());
    }
    if (marker->gameObject().name() == layout.firstPoint) world.firstPoint = marker;
  }

  PlayerController& traveller = Traveller(pictures, world.camTarget);
  world.traveller = &traveller;
  if (world.firstPoint) traveller.transform().SetPosition(world.firstPoint->PlayerPosition());
  Critters(layout, traveller);

  GameObject& limits = GameObject::Create("MapLimits");
  Area2D& area = limits.AddComponent<Area2D>();
  area.points = layout.mapLimits;
  world.mapLimits = &area;

  // The intro shows the whole ground; the follow camera keeps to the traveller.
  Vector2 centre = (layout.groundMin + layout.groundMax) * 0.5f;
  Vector2 size = layout.groundMax - layout.groundMin;
  float introFov = 60;
  float introDistance = std::max(size.y, size.x * 9 / 16) * 0.5f /
                        std::tan(introFov * 0.5f * 3.14159265f / 180) * 1.04f;
  GameObject& intro = GameObject::Create("IntroCamera");
  intro.transform().SetPosition({centre.x, centre.y, -introDistance});
  VirtualCamera& introCam = intro.AddComponent<VirtualCamera>();
  introCam.fieldOfView = introFov;
  introCam.priority = 20;
  world.introCamera = &introCam;

  GameObject& follow = GameObject::Create("FollowCamera");
  VirtualCamera& followCam = follow.AddComponent<VirtualCamera>();
  followCam.SetFollow(world.camTarget);
  followCam.followOffset = {0, 0, -kFollowDistance};
  followCam.fieldOfView = 20;
  followCam.priority = 10;
  world.followCamera = &followCam;
  world.followDistance = kFollowDistance;
  return world;
}

}  // namespace camins
