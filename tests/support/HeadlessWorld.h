/*
 * Gives each test a fresh engine with seeded random numbers, cleared input and captured logs;
 * objects advance as StepFrames or StepSeconds ticks the engine.
 */
#pragma once
// A headless world for tests: an engine stepped by hand at a fixed frame time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace testing_support {

class HeadlessWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    HeadlessWorld() {
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        platform::Random::InitState(1);
        platform::Input::Reset();
    }
    ~HeadlessWorld() override {
        // Objects go while capture is still on, so what they log on destruction is cleared too.
        engine.DestroyAll();
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }

    void StepFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    void StepSeconds(float seconds, float dt = kFrame) {
        // Rounds to whole frames: 0.5 s at 1/60 s is 30 ticks, even if the division lands just
        // below 30.
        StepFrames(static_cast<int>(std::lround(seconds / dt)), dt);
    }
    platform::GameObject* Make(const char* name = "obj", platform::Transform* parent = nullptr) {
        return platform::GameObject::Create(name, parent);
    }

    platform::Engine engine;
};

}  // namespace testing_support
