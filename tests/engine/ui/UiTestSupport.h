#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/FreshServices.h"

namespace engine::uitest {

// A running world with fresh engine services and one live scene. Widgets are placed by their
// screen rectangle: anchored and pivoted at the parent's top-left corner.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        world.scenes().Register("Ui", nullptr);
        scene = world.scenes().LoadSceneNow("Ui");
    }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& object = scene->CreateObject(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // A rectangle at `rect`, given relative to the parent's top-left corner.
    static GameObject& MakeRect(GameObject& parent, const std::string& name, Rect rect) {
        GameObject& object = parent.CreateChild(name);
        object.AddComponent<RectTransform>().SetAnchorsAndSize({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f},
                                                               {rect.x, rect.y}, {rect.width, rect.height});
        return object;
    }

    static Image& MakeImage(GameObject& parent, const std::string& name, Rect rect) {
        return MakeRect(parent, name, rect).AddComponent<Image>();
    }

    // A button whose clicks are appended, by its name, to `clicks`.
    static Button& MakeButton(GameObject& parent, const std::string& name, Rect rect, std::string& clicks) {
        GameObject& object = MakeRect(parent, name, rect);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.onClick.Add(&button, [&clicks, name] { clicks += name + ";"; });
        return button;
    }

    static void Push(PointerEvent::Type type, int pointer, Vector2 position) {
        PointerQueue::Current().Push(PointerEvent{pointer, type, position});
    }
    void Down(int pointer, Vector2 p) { Push(PointerEvent::Type::Down, pointer, p); }
    void Move(int pointer, Vector2 p) { Push(PointerEvent::Type::Move, pointer, p); }
    void Up(int pointer, Vector2 p) { Push(PointerEvent::Type::Up, pointer, p); }
    // Down and up at one point, each in its own frame.
    void Click(Vector2 p, int pointer = -1) {
        Down(pointer, p);
        Tick();
        Up(pointer, p);
        Tick();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }

    testing::FreshServices fresh;
    World& world = fresh.world;
    EventSystem* events = &fresh.services.events;
    Scene* scene = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::uitest
