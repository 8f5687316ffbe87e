#include "game/menus/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

namespace {

using engine::GamepadButton;
using engine::Key;
using engine::Vector2;

constexpr Key kSubmitKeys[] = {Key::Enter, Key::Space};
constexpr Key kBackKeys[] = {Key::Escape};

struct Direction {
    Key key;
    GamepadButton button;
    Vector2 way;
};
constexpr Direction kDirections[] = {
    {Key::UpArrow, GamepadButton::DpadUp, {0.f, -1.f}},
    {Key::DownArrow, GamepadButton::DpadDown, {0.f, 1.f}},
    {Key::LeftArrow, GamepadButton::DpadLeft, {-1.f, 0.f}},
    {Key::RightArrow, GamepadButton::DpadRight, {1.f, 0.f}},
};

// True when the key or the button has a press no reader has answered; answers both.
bool TakePress(Key key, GamepadButton button) {
    auto& devices = engine::InputDevices::Current();
    const bool pressed = devices.keyboard.PressCount(key) != devices.keyboard.AnsweredPresses(key) ||
                         devices.gamepad.PressCount(button) != devices.gamepad.AnsweredPresses(button);
    devices.keyboard.AnswerPresses(key);
    devices.gamepad.AnswerPresses(button);
    return pressed;
}

template <size_t N>
bool TakeAnyPress(const Key (&keys)[N], GamepadButton button) {
    bool pressed = false;
    for (Key key : keys) pressed = TakePress(key, button) || pressed;
    return pressed;
}

void AnswerEverything() {
    for (const Direction& d : kDirections) TakePress(d.key, d.button);
    TakeAnyPress(kSubmitKeys, GamepadButton::South);
    TakeAnyPress(kBackKeys, GamepadButton::East);
}

// While a dialog with keys of its own is up, the presses it does not use are nobody's: they must not
// act on the panel once the dialog has gone.
void AnswerUnclaimed() {
    auto& devices = engine::InputDevices::Current();
    auto answer = [&devices](Key key, GamepadButton button) {
        if (!DialogKeys::Claims(key)) devices.keyboard.AnswerPresses(key);
        if (!DialogKeys::Claims(button)) devices.gamepad.AnswerPresses(button);
    };
    for (const Direction& d : kDirections) answer(d.key, d.button);
    for (Key key : kSubmitKeys) answer(key, GamepadButton::South);
    for (Key key : kBackKeys) answer(key, GamepadButton::East);
}

Vector2 CentreOf(const engine::Button& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->GetScreenRect().Center() : Vector2{};
}

bool TakesClick(const engine::Button* button) { return button != nullptr && button->IsInteractable(); }

}  // namespace

std::vector<MenuFocus*>& MenuFocus::Open() {
    static std::vector<MenuFocus*> open;
    return open;
}

MenuFocus* MenuFocus::Top() { return Open().empty() ? nullptr : Open().back(); }

void MenuFocus::OnEnable() {
    // The press that brought the panel up (Enter on the button that opened it) is not one of its own.
    AnswerEverything();
    _stickHeld = true;  // the stick must come back to the centre first
    Open().push_back(this);
    if (ring != nullptr && _ringImage == nullptr) _ringImage = ring->GetComponent<engine::Image>();
    Focus(main);
}

void MenuFocus::OnDisable() {
    auto& open = Open();
    if (auto it = std::find(open.begin(), open.end(), this); it != open.end()) open.erase(it);
}

void MenuFocus::Focus(engine::Button* button) {
    if (button == nullptr) return;
    _focused = button;
    PlaceRing();
}

void MenuFocus::PlaceRing() {
    if (ring == nullptr || _focused == nullptr) return;
    if (ring->transform().parent() != &_focused->transform())
        ring->transform().SetParent(&_focused->transform(), false);
    if (auto* rect = ring->GetComponent<engine::RectTransform>())
        rect->StretchToParent(-ringMargin, -ringMargin, -ringMargin, -ringMargin);
    if (_ringImage != nullptr && !ringSprites.empty()) {
        const auto it = std::find(buttons.begin(), buttons.end(), _focused);
        if (it != buttons.end()) _ringImage->sprite = ringSprites[static_cast<size_t>(it - buttons.begin())];
    }
    ring->SetActive(true);
}

engine::Button* MenuFocus::Nearest(Vector2 from, Vector2 direction) const {
    engine::Button* best = nullptr;
    float bestScore = 0.f;
    for (engine::Button* candidate : buttons) {
        if (candidate == _focused || !TakesClick(candidate)) continue;
        const Vector2 offset = CentreOf(*candidate) - from;
        float score = 0.f;
        if (direction.x == 0.f && direction.y == 0.f) {
            score = offset.Magnitude();
        } else {
            const float along = offset.x * direction.x + offset.y * direction.y;
            if (along <= 1.f) continue;
            const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
            // Straight ahead wins over nearer but off to the side.
            score = along + 2.f * across;
        }
        if (best == nullptr || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void MenuFocus::Move(Vector2 direction) {
    if (_focused == nullptr) return;
    if (engine::Button* next = Nearest(CentreOf(*_focused), direction)) Focus(next);
}

Vector2 MenuFocus::StickDirection() {
    const Vector2 stick = engine::InputDevices::Current().gamepad.leftStick;
    const float push = std::max(std::fabs(stick.x), std::fabs(stick.y));
    if (_stickHeld) {
        if (push < kStickRelease) _stickHeld = false;
        return {};
    }
    if (push < kStickFlick) return {};
    _stickHeld = true;
    // The stick's y points up; the screen's down.
    if (std::fabs(stick.x) >= std::fabs(stick.y)) return {stick.x > 0.f ? 1.f : -1.f, 0.f};
    return {0.f, stick.y > 0.f ? -1.f : 1.f};
}

void MenuFocus::Update() {
    // A dialog with keys of its own (DialogKeys) up over the menu takes them.
    if (Top() != this) return;
    if (DialogKeys::Top() != nullptr) {
        AnswerUnclaimed();
        return;
    }
    if (_focused != nullptr && !TakesClick(_focused)) {
        if (engine::Button* nearest = Nearest(CentreOf(*_focused), {})) Focus(nearest);
    }
    if (ring != nullptr && _ringImage != nullptr) {
        _pulse += engine::Time::unscaledDeltaTime();
        _ringImage->color.a = 0.8f + 0.2f * std::sin(_pulse * 5.f);
    }

    for (const Direction& d : kDirections)
        if (TakePress(d.key, d.button)) Move(d.way);
    const Vector2 flick = StickDirection();
    if (flick.x != 0.f || flick.y != 0.f) Move(flick);

    // One press, one button: a press of the main keys is taken before a back press of the same frame.
    if (TakeAnyPress(kSubmitKeys, GamepadButton::South)) {
        if (TakesClick(_focused)) _focused->onClick.Invoke();
        return;
    }
    if (TakeAnyPress(kBackKeys, GamepadButton::East) && TakesClick(back)) back->onClick.Invoke();
}

}  // namespace kitefight
