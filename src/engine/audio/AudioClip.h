// A decoded sound that audio sources play; shared by every source that holds it. Back ends keep
// their device data in a class of their own derived from this one.
#pragma once

#include <string>

namespace camins {

class AudioClip {
 public:
  AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds.
  float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};

}  // namespace camins
