// The question media of HUD_Game: pictures and sounds fetched from the content server when a
// question is laid out, pictures faded in, the question sound played when it arrives. A download
// that ends after its question has been left is dropped, never shown on the next one. A packaged
// default's media are read from the assets folder instead: they must work with no network. The web
// build leaves them out of its packed assets and fetches them from beside the page (its service
// worker keeps them for offline play).
#include <cctype>
#include <optional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "quiz/HUD_Game.h"
#include "state/GameMaster.h"

namespace camins {

namespace {
constexpr float kFadeInSeconds = 0.6f;

// An address that names its own scheme ("file:", "ftp:", …) before any "/", "?" or "#".
bool HasScheme(const std::string& url) {
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  for (std::size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}
}  // namespace

std::string HUD_Game::MediaAddress(const std::string& url) const {
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  // Content comes from outside: a file or ftp address in it must never be opened, not even as a
  // path on the content server.
  if (HasScheme(url)) return "";
  if (!gameMaster) return url;
  std::string base = gameMaster->contentBaseUrl;
  if (!base.empty() && base.back() != '/') base += '/';
  return base + (url.empty() || url.front() != '/' ? url : url.substr(1));
}

Routine HUD_Game::GetImage(std::string url, Image* img) {
  WeakRef<Image> target = img ? img->WeakAs<Image>() : WeakRef<Image>();
  const std::uint64_t question = shownQuestion_;
  if (target) target->SetEnabled(false);
  // Without its picture a question is laid out as a text question, not around an empty box.
  auto lost = [&] {
    if (target && target.Get() == questionImage && question == shownQuestion_)
      DropQuestionPicture();
  };
  if (url.empty()) {
    Log::Error(Where(actualQuestion) + ": a picture without an address");
    lost();
    co_return;
  }
  const std::string served = quiz.packaged ? Resources::AssetAddress(url) : "";
  const bool packaged = quiz.packaged && served.empty();
  HttpRequest request;
  if (packaged) {
    // A frame later, as a download would land: the question is laid out whole first.
    co_await NextFrame{};
  } else {
    const std::string address = quiz.packaged ? served : MediaAddress(url);
    if (address.empty()) {
      Log::Error(Where(actualQuestion) + ": picture " + url + " refused: only http and https");
      lost();
      co_return;
    }
    request = Engine::Current().http().Get(address);
    // Leaving the question drops the request, which ends its transfer.
    co_await WaitUntil([&] { return request.IsDone() || question != shownQuestion_; });
  }
  if (question != shownQuestion_) {
    Log::Info("picture " + url + " dropped: its question is no longer shown");
    co_return;
  }
  std::string bytes;
  if (packaged) {
    std::optional<std::string> file = Resources::LoadAsset(url);
    if (!file) {
      Log::Error(Where(actualQuestion) + ": picture " + url + " is not among the packaged files");
      lost();
      co_return;
    }
    bytes = std::move(*file);
  } else if (request.Failed()) {
    Log::Info("picture " + url + ": " + request.Error());
    lost();
    co_return;
  } else {
    bytes = request.Text();
  }
  // Decoded while the frames go on: a large picture takes a moment.
  std::shared_ptr<Pending<TexturePtr>> decoding =
      Pictures::FromDownloadLater(std::move(bytes), url);
  co_await WaitUntil([&] { return decoding->IsDone() || question != shownQuestion_; });
  if (question != shownQuestion_) {
    Log::Info("picture " + url + " dropped: its question is no longer shown");
    co_return;
  }
  TexturePtr texture = decoding->Take();
  if (!texture) lost();
  if (!texture || !target) co_return;
  target->sprite = Sprite::Whole(std::move(texture), {0.5f, 0.5f});
  target->SetEnabled(true);
  target->color = Color(1, 1, 1, 0);
  TweenColor(*target, Color(1, 1, 1, 1), kFadeInSeconds, Ease::OutSine);
}

Routine HUD_Game::GetSound(std::string url, AudioSource* audio) {
  WeakRef<AudioSource> target = audio ? audio->WeakAs<AudioSource>() : WeakRef<AudioSource>();
  const std::uint64_t question = shownQuestion_;
  // Until the new clip arrives the control has nothing to replay, not an earlier question's clip.
  if (target) {
    target->Stop();
    target->clip = nullptr;
  }
  const std::string served = quiz.packaged ? Resources::AssetAddress(url) : "";
  const bool packaged = quiz.packaged && served.empty();
  HttpRequest request;
  if (packaged) {
    co_await NextFrame{};
  } else {
    const std::string address = quiz.packaged ? served : MediaAddress(url);
    if (address.empty()) {
      Log::Error(Where(actualQuestion) + ": sound " + url + " refused: only http and https");
      if (questionSound) questionSound->SetActive(false);
      co_return;
    }
    request = Engine::Current().http().Get(address);
    co_await WaitUntil([&] { return request.IsDone() || question != shownQuestion_; });
  }
  // A sound that comes once its question is judged would talk over the next one.
  Button* control = questionSound ? questionSound->GetComponentInChildren<Button>(true) : nullptr;
  if (question != shownQuestion_ || (control && !control->interactable)) {
    Log::Info("sound " + url + " dropped: its question is no longer asked");
    co_return;
  }
  std::vector<std::uint8_t> bytes;
  if (packaged) {
    std::optional<std::string> file = Resources::LoadAsset(url);
    if (!file) {
      Log::Error(Where(actualQuestion) + ": sound " + url + " is not among the packaged files");
      if (questionSound) questionSound->SetActive(false);
      co_return;
    }
    bytes.assign(file->begin(), file->end());
  } else if (request.Failed()) {
    Log::Info("sound " + url + ": " + request.Error());
    if (questionSound) questionSound->SetActive(false);
    co_return;
  } else {
    auto body = request.Bytes();
    bytes.assign(body.begin(), body.end());
  }
  Audio* service = Audio::Find();
  std::shared_ptr<AudioClip> clip;
  if (service) {
    // Decoded while the frames go on: a long clip takes a moment.
    std::shared_ptr<Audio::PendingClip> decoding = service->DecodeLater(std::move(bytes), url);
    co_await WaitUntil([&] { return decoding->IsDone() || question != shownQuestion_; });
    control = questionSound ? questionSound->GetComponentInChildren<Button>(true) : nullptr;
    if (question != shownQuestion_ || (control && !control->interactable)) {
      Log::Info("sound " + url + " dropped: its question is no longer asked");
      co_return;
    }
    clip = decoding->Take();
  } else {
    Log::Error("sound " + url + ": no audio service to play it");
  }
  if (!clip || !target) {
    if (questionSound) questionSound->SetActive(false);
    co_return;
  }
  target->clip = std::move(clip);
  PlaySound();
}

void HUD_Game::PlaySound() {
  if (!questionAudio || !questionAudio->clip) return;
  if (questionAudio->isPlaying())
    questionAudio->Stop();
  else
    questionAudio->Play();
}

}  // namespace camins
