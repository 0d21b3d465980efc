// The sorting orders of what a map draws, from the ground up, so that every part of the map scene
// (decoration, paths, markers, the traveller) stacks the same way whoever builds it.
#pragma once

namespace camins {

struct MapDrawOrder {
  static constexpr int ground = 0;  // the land; its patches, hills and fields just over it
  static constexpr int water = 3;   // lakes and the river; bridges just over it
  static constexpr int decoration = 6;
  static constexpr int paths = 10;
  static constexpr int pathTips = 12;
  static constexpr int markerShadows = 18;
  static constexpr int markers = 20;  // each marker's parts count up from here
  static constexpr int destiny = 28;
  static constexpr int traveller = 30;
};

}  // namespace camins
