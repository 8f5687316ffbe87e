#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace kitefight {

// Menus without a pointer: the arrow keys, the controller's d-pad or a flick of its left stick move a
// focus between the buttons of a panel, Enter, Space or A press the focused button, Escape or B press
// the panel's back button. The focus is drawn as a ring around the focused button (the ring object is
// moved onto that button, so it follows the button's own animations) and pulses gently.
//
// The focus starts on `main` each time the panel comes up, and skips buttons that would not take a
// click; when the focused button stops taking clicks (a carousel's end), the focus moves to the
// nearest one that does. When panels are up one above another (an overlay dialog over its panel), the
// one that came up last hears the keys; a dialog with keys of its own (DialogKeys) up over the menu
// hears them before any panel. A press answered here is answered for every reader, and
// presses made before the panel came up do not act on it.
class MenuFocus : public engine::Component {
public:
    std::vector<engine::Button*> buttons;  // the buttons that take the focus
    engine::Button* main = nullptr;        // focused when the panel comes up
    engine::Button* back = nullptr;        // pressed by Escape or B (optional)
    engine::GameObject* ring = nullptr;    // drawn around the focused button
    // The ring's picture for each button, in the order of `buttons` (painted to the button's size);
    // when empty the ring keeps its own picture.
    std::vector<engine::Sprite*> ringSprites;
    float ringMargin = 14.f;  // reference pixels the ring stands out of its button

    static constexpr float kStickFlick = 0.6f;    // a stick push this far moves the focus once...
    static constexpr float kStickRelease = 0.3f;  // ...and must come back inside this before the next

    engine::Button* focused() const { return _focused; }
    // Puts the focus on `button` (one of `buttons`).
    void Focus(engine::Button* button);
    // Moves the focus to the nearest button that takes a click in `direction` (screen axes, y down);
    // stays when there is none.
    void Move(engine::Vector2 direction);

    // The panel that hears the keys now, or nullptr when none is up.
    static MenuFocus* Top();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaceRing();
    engine::Button* Nearest(engine::Vector2 from, engine::Vector2 direction) const;
    engine::Vector2 StickDirection();

    engine::Button* _focused = nullptr;
    engine::Image* _ringImage = nullptr;
    bool _stickHeld = false;
    float _pulse = 0.f;

    static std::vector<MenuFocus*>& Open();
};

}  // namespace kitefight
