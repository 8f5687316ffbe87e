#pragma once

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
}  // namespace engine

namespace kitefight {

// The privacy-consent panel of the start-up scene: a dimmed screen with the question, Accept, Decline
// and a button that opens the privacy-policy page. Built hidden; the buttons are bound by the wiring.
struct ConsentPanelParts {
    engine::GameObject* panel = nullptr;
    engine::Button* accept = nullptr;
    engine::Button* decline = nullptr;
    engine::Button* privacyPolicy = nullptr;
};

ConsentPanelParts BuildConsentPanel(engine::AssetRegistry& registry, engine::GameObject& canvas);

}  // namespace kitefight
