/*
 * Small builders that the scenes use to put UI together from code. Canvas makes a root, Node and
 * Fill make child rectangles, and Picture adds an image to an existing object; Label, Button and
 * Stick are composed from these. The returned references let callers adjust or wire the result.
 * Keyboard focus is built in two steps: ArrowKeyFocus makes the holder's focus and its ring, then
 * Focusable registers buttons with it one by one.
 */
#include "game/content/scenes/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/tables/Palette.h"
#include "game/menus/MenuFocus.h"

namespace kitefight::uikit {

engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::GameObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<engine::RectTransform>().StretchToParent();
    object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    // Using one point for both anchors keeps the size fixed whatever the parent's size. For
    // example, kBottomRight with position (-220, -300) in a 1920x1080 parent puts the centre at
    // (1700, 780).
    object.AddComponent<engine::RectTransform>().SetAnchorsAndSize(anchor, anchor, {0.5f, 0.5f}, position,
                                                                   size);
    return object;
}

engine::GameObject& Fill(engine::GameObject& parent, std::string name) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    object.AddComponent<engine::RectTransform>().StretchToParent();
    return object;
}

// A null sprite leaves a plain rectangle of `color`, as the start-up sky's bands use it.
engine::Image& Picture(engine::GameObject& object, engine::Sprite* sprite, engine::Color color) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, float fontSize, engine::Color color,
                    bool bold, engine::TextAlign align) {
    engine::GameObject& object = Node(parent, std::move(name), anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.alignment = align;
    return label;
}

engine::Sprite* PanelPicture(engine::AssetRegistry& registry, engine::Vector2 size, engine::Color fill) {
    return Pictures::Panel(registry, static_cast<int>(size.x), static_cast<int>(size.y), 36.f, fill,
                           palette::kPanelBorder, 5.f);
}

engine::Sprite* PillPicture(engine::AssetRegistry& registry, engine::Vector2 size, engine::Color fill) {
    // Half the height as corner radius makes the ends full half circles: a face 110 high gets 55.
    return Pictures::Panel(registry, static_cast<int>(size.x), static_cast<int>(size.y), size.y * 0.5f, fill,
                           engine::Color{1.f, 1.f, 1.f, 0.9f}, 4.f);
}

engine::Button& Button(engine::GameObject& parent, std::string name, engine::Sprite* background,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       std::function<void()> onClick, engine::Sprite* icon, std::string caption,
                       float captionSize) {
    // The name is copied here, not moved, because the icon and caption names are built from it
    // below.
    engine::GameObject& object = Node(parent, name, anchor, position, size);
    auto& image = Picture(object, background);
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // Calling an empty std::function throws, so an empty one is not registered.
    if (onClick) button.onClick.Add(&button, std::move(onClick));
    if (icon) {
        // Alone, the icon is centred at 0.55 of the height; with a caption it shrinks to half and
        // moves left. On a 340x110 button that is a 55 square centred at x = -115, covering 27.5
        // to 82.5 from the left edge.
        const float side = caption.empty() ? size.y * 0.55f : size.y * 0.5f;
        const engine::Vector2 at = caption.empty() ? engine::Vector2{0.f, 0.f}
                                                   : engine::Vector2{-size.x * 0.5f + size.y * 0.5f, 0.f};
        engine::GameObject& iconObject = Node(object, name + "Icon", kCentre, at, {side, side});
        Picture(iconObject, icon).raycastTarget = false;
    }
    if (!caption.empty()) {
        // Beside an icon the caption keeps to the space right of it (the icon ends at 0.75 of the
        // height from the left edge), so a long caption never runs under the icon; either end keeps
        // clear of the face's rounded rim, so a long one wraps before it runs into it.
        const float rim = size.y * 0.2f;
        const float left = icon ? size.y * 0.75f : rim;
        // On a 340x110 button with an icon, left is 82.5 and rim 22, so the caption is 235.5 wide
        // and centred 30.25 right of the middle. Without an icon both margins are 22 and it stays
        // centred. The caption is moved out here, after its last emptiness test.
        auto& label = Label(object, name + "Caption", std::move(caption), kCentre, {(left - rim) * 0.5f, 0.f},
                            {size.x - left - rim, size.y}, captionSize, engine::Color::White(), true);
        // The caption lies over the face, so it must let the pointer through to the button's own
        // image.
        label.raycastTarget = false;
    }
    return button;
}

namespace {
constexpr float kRingMargin = 16.f;  // reference pixels a focus ring stands out of its button
}  // namespace

MenuFocus& ArrowKeyFocus(engine::GameObject& holder, const std::string& ringName) {
    auto& focus = holder.AddComponent<MenuFocus>();
    engine::GameObject& ring = Fill(holder, ringName);
    Picture(ring, nullptr, palette::kFocusRing).raycastTarget = false;
    ring.SetActive(false);
    focus.ring = &ring;
    focus.ringMargin = kRingMargin;
    return focus;
}

// Adds one entry to each list, so a button and its ring share an index; add to both or neither.
// The button's sizeDelta equals its size because Node gave it a point anchor. A 340x110 face with
// radius 55 gets a ring picture of 372x142 with radius 63.
void Focusable(MenuFocus& focus, engine::AssetRegistry& registry, engine::Button& button, float radius) {
    const engine::Vector2 size = button.GetComponent<engine::RectTransform>()->sizeDelta();
    focus.buttons.push_back(&button);
    focus.ringSprites.push_back(Pictures::FocusRing(
        registry, static_cast<int>(size.x + 2.f * kRingMargin), static_cast<int>(size.y + 2.f * kRingMargin),
        radius + kRingMargin * 0.5f, kRingMargin, palette::kFocusRing));
}

engine::GameObject& Stick(engine::AssetRegistry& registry, engine::GameObject& parent, std::string name) {
    engine::GameObject& stick = Node(parent, name, kBottomLeft, {250.f, -250.f}, {300.f, 300.f});
    Picture(stick, Pictures::JoystickBase(registry, 300));
    engine::GameObject& knob = Node(stick, name + "Knob", kCentre, {0.f, 0.f}, {130.f, 130.f});
    // The knob ignores the pointer so that a touch on it still reaches the base, which holds the
    // stick component.
    Picture(knob, Pictures::JoystickKnob(registry, 130)).raycastTarget = false;
    auto& onScreen = stick.AddComponent<engine::OnScreenStick>();
    onScreen.knob = knob.GetComponent<engine::RectTransform>();
    onScreen.movementRange = 110.f;
    return stick;
}

}  // namespace kitefight::uikit
