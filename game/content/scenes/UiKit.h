#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Text;
}  // namespace engine

namespace kitefight {
class MenuFocus;
}

namespace kitefight::uikit {

// Anchor points of the 1920x1080 frame (y down).
inline constexpr engine::Vector2 kTopLeft{0.f, 0.f};
inline constexpr engine::Vector2 kTop{0.5f, 0.f};
inline constexpr engine::Vector2 kTopRight{1.f, 0.f};
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kBottomLeft{0.f, 1.f};
inline constexpr engine::Vector2 kBottom{0.5f, 1.f};
inline constexpr engine::Vector2 kBottomRight{1.f, 1.f};

// A screen-space canvas as a new root object.
engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortingOrder = 0);
// A child with a rectangle anchored at `anchor`, its centre at `position` from the anchor.
engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size);
// A child stretched over its parent.
engine::GameObject& Fill(engine::GameObject& parent, std::string name);
engine::Image& Picture(engine::GameObject& object, engine::Sprite* sprite,
                       engine::Color color = engine::Color::White());
engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, float fontSize,
                    engine::Color color = engine::Color::White(), bool bold = false,
                    engine::TextAlign align = engine::TextAlign::Center);
// A rounded panel with the gold border of the game's dialogs, filled with `fill`.
engine::Sprite* PanelPicture(engine::AssetRegistry& registry, engine::Vector2 size, engine::Color fill);
// A pill-shaped button face in `fill` with a white rim.
engine::Sprite* PillPicture(engine::AssetRegistry& registry, engine::Vector2 size, engine::Color fill);
// A clickable button with a background picture, an optional icon and an optional caption. An empty
// `onClick` adds no handler (the scene's wiring adds it later).
engine::Button& Button(engine::GameObject& parent, std::string name, engine::Sprite* background,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       std::function<void()> onClick = {}, engine::Sprite* icon = nullptr,
                       std::string caption = "", float captionSize = 40.f);

// Arrow-key and d-pad focus for buttons under `holder`: a MenuFocus on it, with its ring `ringName`
// (hidden until the focus first lands). Buttons join it through Focusable.
MenuFocus& ArrowKeyFocus(engine::GameObject& holder, const std::string& ringName);
// Lets the focus land on `button`, whose face has corners of `radius`: its ring is painted to fit.
void Focusable(MenuFocus& focus, engine::AssetRegistry& registry, engine::Button& button, float radius);

// The on-screen stick, bottom left: a base that takes the touch and a knob that follows it; it writes
// the controller's left stick.
engine::GameObject& Stick(engine::AssetRegistry& registry, engine::GameObject& parent, std::string name);

}  // namespace kitefight::uikit
