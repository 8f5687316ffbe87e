#include "game/content/scenes/ConsentPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/tables/Palette.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
namespace P = Pictures;
namespace ui = uikit;

namespace {

using palette::kGold;
using palette::kPanelBorder;

const Color kPanelFill{0.10f, 0.13f, 0.25f, 0.96f};
const Color kText{0.92f, 0.93f, 0.97f, 1.f};
const Color kAcceptGreen{0.20f, 0.62f, 0.32f, 1.f};
const Color kDeclineGrey{0.42f, 0.44f, 0.52f, 1.f};
const Color kLinkBlue{0.20f, 0.42f, 0.80f, 1.f};

// Panels are nine-slice pictures whose corners are drawn at their painted size, so they are painted at
// full size: only their corners and a few pixels of middle are painted, which is quick.
constexpr int kPictureScale = 1;

engine::Sprite* ButtonSprite(engine::AssetRegistry& reg, const char* name, int w, int h, Color fill) {
    const int pw = w / kPictureScale;
    const int ph = h / kPictureScale;
    return P::Panel(reg, name, pw, ph, static_cast<float>(ph) * 0.5f, fill, Color{1.f, 1.f, 1.f, 0.9f},
                    4.f / kPictureScale);
}
}  // namespace

ConsentPanelParts BuildConsentPanel(engine::AssetRegistry& reg, GameObject& canvas) {
    ConsentPanelParts parts;
    GameObject& panel = ui::Fill(canvas, "PrivacyPolicyPanel");
    // The dimming takes every touch: only the panel's buttons answer.
    ui::Picture(panel, nullptr, Color{0.f, 0.f, 0.f, 0.55f});

    GameObject& box = ui::Node(panel, "PrivacyPolicyBox", ui::kCentre, {0.f, 70.f}, {1240.f, 680.f});
    ui::Picture(box, P::Panel(reg, "Panel_Consent", 1240 / kPictureScale, 680 / kPictureScale,
                              36.f / kPictureScale, kPanelFill, kPanelBorder, 5.f / kPictureScale));
    ui::Label(box, "PrivacyPolicyTitle", "Your privacy", ui::kTop, {0.f, 90.f}, {1100.f, 100.f}, 76.f, kGold,
              true);
    ui::Label(box, "PrivacyPolicyText",
              "Kite Fight keeps your progress on this device and shows optional ads that may use data "
              "about how you play.",
              ui::kCentre, {0.f, -110.f}, {1080.f, 120.f}, 40.f, kText);
    ui::Label(box, "PrivacyPolicyQuestion", "Do you accept our privacy policy?", ui::kCentre, {0.f, -10.f},
              {1080.f, 70.f}, 44.f, kText, true);

    parts.privacyPolicy = &ui::Button(
        box, "PrivacyPolicyButton", ButtonSprite(reg, "Button_ConsentLink", 520, 90, kLinkBlue), ui::kCentre,
        {0.f, 90.f}, {520.f, 90.f}, nullptr, nullptr, "Read the privacy policy", 36.f);
    parts.decline =
        &ui::Button(box, "DeclineButton", ButtonSprite(reg, "Button_ConsentDecline", 360, 120, kDeclineGrey),
                    ui::kBottom, {-220.f, -110.f}, {360.f, 120.f}, nullptr, nullptr, "Decline", 48.f);
    parts.accept =
        &ui::Button(box, "AcceptButton", ButtonSprite(reg, "Button_ConsentAccept", 360, 120, kAcceptGreen),
                    ui::kBottom, {220.f, -110.f}, {360.f, 120.f}, nullptr, nullptr, "Accept", 48.f);

    // Enter or Space accepts. Declining quits the game, so no key does it by accident.
    box.AddComponent<DialogKeys>().submit = parts.accept;

    panel.SetActive(false);
    parts.panel = &panel;
    return parts;
}

}  // namespace kitefight
