// An engine with the drawing service over the null back end, for widget, camera and drawing
// tests that need no pixels.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/math/Rect.h"

namespace camins::test {

class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() : renderer(1920, 1080), graphics(renderer) { engine.AddService(graphics); }

  void Resize(int w, int h) {
    renderer.SetSize(w, h);
    engine.Frame(1 / 60.f);
  }
  void Frames(int n, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  // The drawing service outlives the engine, whose scenes may still reach it while they unload.
  NullRenderer renderer;
  Graphics graphics;
  Engine engine;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 0.05f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

}  // namespace camins::test
