// The map scene of a module, one per module of the catalogue: its world from the layout file
// assets/maps/<scene>.json, its overlays, and the controllers that tie them together.
#include <set>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "map/CameraIntroAnimation.h"
#include "map/MapController.h"
#include "map/MapDragger.h"
#include "map/OpeningView.h"
#include "navigation/MapLayoutError.h"
#include "scenes/MapHud.h"
#include "scenes/MapWorld.h"
#include "scenes/Scenes.h"
#include "state/Catalogue.h"

namespace camins {

void BuildMapScene(Scene& scene) {
  std::optional<MapLayout> layout = MapLayout::Load(scene.name());
  if (!layout) {
    // Logged by the reader; an empty map would only trap the pupil, so the scene stays bare and
    // the map controller's loading panel is not there to wait on.
    Log::Error("Map scene " + scene.name() + " has no layout; nothing to show");
    return;
  }
  MapWorld world = BuildMapWorld(*layout, ThemeOf(scene.name()));

  GameObject& controllerObject = GameObject::Create("MapController");
  controllerObject.SetTag("MapController");
  MapController& controller = controllerObject.AddComponent<MapController>();
  MapDragger& dragger = GameObject::Create("MapDragger").AddComponent<MapDragger>();

  MapHud hud = BuildMapHud(controller);

  GameObject& intro = world.introCamera->gameObject();
  CameraIntroAnimation& introAnimation = intro.AddComponent<CameraIntroAnimation>();
  introAnimation.mapController = controller.WeakAs<MapController>();
  introAnimation.waitTime = 1.2f;
  OpeningView& opening = intro.AddComponent<OpeningView>();
  opening.camera = world.introCamera->WeakAs<VirtualCamera>();
  for (QuizPointUI* m : world.markers) opening.markers.push_back(m->WeakAs<QuizPointUI>());
  // Fixed copies of the overlays' rectangles where they stand when shown: they slide in later.
  for (RectTransform* shown :
       {&RectTransform::Of(hud.board->gameObject()), &hud.menuButton->rectTransform(),
        &RectTransform::Of(*hud.infoPanel)}) {
    GameObject& place = GameObject::Create("OpeningKeepOut", shown->gameObject().parent());
    RectTransform& r = RectTransform::Of(place);
    r.SetAnchors(shown->anchorMin(), shown->anchorMax()).SetPivot(shown->pivot());
    r.SetSizeDelta(shown->sizeDelta()).SetAnchoredPosition(shown->anchoredPosition());
    opening.keepOut.push_back(r.WeakAs<RectTransform>());
  }

  dragger.mapController = controller.WeakAs<MapController>();
  dragger.vCam = world.followCamera->WeakAs<VirtualCamera>();
  dragger.interpolationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  dragger.mapLimits = world.mapLimits->WeakAs<Area2D>();
  // The drag plane is the map's own plane, so the grabbed point stays under the finger.
  dragger.draggSensivility = world.followDistance / 15;
  dragger.zoomSensivility = 0.25f;
  dragger.camOffset = {0, 1.5f, 0};
  // From this far away a field of view of 40 degrees already shows the whole map.
  dragger.MaxZoom = 40;

  controller.CamTarget = world.camTarget->Weak();
  controller.mapPanel = hud.mapPanel->Weak();
  controller.infoPanel = hud.infoPanel->Weak();
  controller.settingsPanel = hud.settings->gameObject().Weak();
  controller.loadingPanel = hud.loadingPanel->Weak();
  if (world.ground) controller.ground = world.ground->WeakAs<GroundPicture>();
  controller.loadingText = hud.loadingText->WeakAs<Text>();
  controller.loadingBackButton = hud.loadingBackButton->Weak();
  controller.mapmenu = hud.mapmenu->Weak();
  controller.menuButton = hud.menuButton->WeakAs<Button>();
  controller.dragger = dragger.WeakAs<MapDragger>();
  controller.halfCompleteMessage = HalfCompleteMessageTemplate();
  controller.CompleteMessage = AllCompleteMessageTemplate();
  controller.parentQuizPoints = world.quizPoints->Weak();
  if (world.firstPoint) controller.firstPoint = world.firstPoint->WeakAs<QuizPointUI>();
  controller.subjectManager = hud.board->WeakAs<SubjectScoreManager>();
}

std::vector<std::string> MapScenePictures(const std::string& scene) {
  // Not the ground: it comes once the scene is built (GroundPicture).
  std::vector<std::string> files;
  for (const char* name :
       {"marker-disc", "marker-hollow", "marker-border", "marker-border-done", "marker-star",
        "marker-shadow", "destiny-ring", "destiny-arrow", "sparkle", "traveller", "bubble-tail",
        "star", "icon-settings", "icon-home", "icon-menu"})
    files.push_back(std::string("pictures/map/") + name + ".png");
  files.push_back("pictures/decoration/meadow-patch.png");
  try {
    // A layout that cannot be read is the build's to log.
    const MapLayout layout = MapLayout::Read(scene, Engine::Current().paths().assetsDir);
    std::set<std::string> kinds;
    for (const DecorationLayout& d : layout.decoration) kinds.insert(MapLayout::KindName(d.kind));
    for (const CritterLayout& c : layout.critters) {
      kinds.insert(c.kind == CritterKind::BigFoot ? "bush" : "");
      files.push_back(std::string("pictures/map/") + MapLayout::KindName(c.kind) + ".png");
    }
    kinds.erase("");
    for (const std::string& kind : kinds) files.push_back("pictures/decoration/" + kind + ".png");
  } catch (const MapLayoutError&) {
  }
  return files;
}

void RegisterMapScenes(SceneManager& scenes, const GameConfig& config) {
  std::set<std::string> done;
  for (const ModuloData& module : CatalogueModules(config)) {
    if (module.scene.empty() || !done.insert(module.scene).second) continue;
    if (!MapLayout::IsSceneName(module.scene)) {
      Log::Error("The catalogue names the map scene \"" + module.scene +
                 "\", which is no scene name; it is left out");
      continue;
    }
    const std::string name = module.scene;
    scenes.Register(
        name, [](Scene& s) { BuildMapScene(s); },
        [name] { return Pictures::Preload(MapScenePictures(name)); });
  }
}

}  // namespace camins
