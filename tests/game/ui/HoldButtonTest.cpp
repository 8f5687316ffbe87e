#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/time/Time.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"

namespace kitefight {
namespace {

class HoldButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
    }
    void TearDown() override { engine::InputDevices::Current().Reset(); }
    void Tick() { world.Tick(1.0 / 60.0); }
    engine::Keyboard& keyboard() { return engine::InputDevices::Current().keyboard; }

    engine::World world;
    engine::Scene* scene = nullptr;
};

TEST_F(HoldButtonTest, KeysTriggersAndFingersHoldTheSameButton) {
    auto& button = scene->CreateObject("Pull").AddComponent<HoldButton>();
    button.key = engine::Key::Space;
    button.trigger = HoldButton::Trigger::Right;
    std::vector<bool> reports;
    button.onHoldChanged = [&](bool held) { reports.push_back(held); };

    keyboard().SetKey(engine::Key::Space, true);
    Tick();
    engine::InputDevices::Current().gamepad.rightTrigger = 1.f;  // a second source: still one hold
    Tick();
    keyboard().SetKey(engine::Key::Space, false);
    Tick();
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    engine::InputDevices::Current().gamepad.rightTrigger = 0.f;
    Tick();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));

    button.OnPointerDown({});
    button.gameObject().SetActive(false);  // hidden while held: it lets go
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HoldButtonTest, ShortcutHearsATapBetweenFramesButNotAKeyHeldBeforeItAppeared) {
    keyboard().SetKey(engine::Key::Escape, true);
    auto& shortcut = scene->CreateObject("Pause").AddComponent<KeyShortcut>();
    shortcut.key = engine::Key::Escape;
    int fired = 0;
    shortcut.onPressed = [&] { ++fired; };
    Tick();
    Tick();
    EXPECT_EQ(fired, 0) << "held before the shortcut appeared";
    keyboard().SetKey(engine::Key::Escape, false);
    Tick();
    // Down and up again before the next frame: still one press.
    keyboard().SetKey(engine::Key::Escape, true);
    keyboard().SetKey(engine::Key::Escape, false);
    Tick();
    EXPECT_EQ(fired, 1);
    Tick();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace kitefight
