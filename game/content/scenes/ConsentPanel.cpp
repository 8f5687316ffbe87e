/*
 * Lays out a modal question box on a dimmed panel that fills the canvas, and returns the panel
 * with its three buttons. The buttons are made without handlers, so a press does nothing until the
 * caller binds them.
 */
#include "game/content/scenes/ConsentPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/tables/Palette.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
namespace ui = uikit;

namespace {

using palette::kButtonBlue;
using palette::kButtonGreen;
using palette::kGold;

const Color kText{0.92f, 0.93f, 0.97f, 1.f};

// Duller than the green of Accept, so the two answers are easy to tell apart.
const Color kDeclineGrey{0.42f, 0.44f, 0.52f, 1.f};

}  // namespace

ConsentPanelParts BuildConsentPanel(engine::AssetRegistry& reg, GameObject& canvas) {
    ConsentPanelParts parts;
    GameObject& panel = ui::Fill(canvas, "PrivacyPolicyPanel");
    // The dimming takes every touch: only the panel's buttons answer.
    ui::Picture(panel, nullptr, Color{0.f, 0.f, 0.f, 0.55f});

    // Positions count downwards, so the box sits 70 pixels below the middle of the canvas.
    GameObject& box = ui::Node(panel, "PrivacyPolicyBox", ui::kCentre, {0.f, 70.f}, {1240.f, 680.f});
    ui::Picture(box, ui::PanelPicture(reg, {1240.f, 680.f}, palette::kModalPanelFill));
    ui::Label(box, "PrivacyPolicyTitle", "Your privacy", ui::kTop, {0.f, 90.f}, {1100.f, 100.f}, 76.f, kGold,
              true);
    ui::Label(box, "PrivacyPolicyText",
              "Kite Fight keeps your progress on this device and shows optional ads that may use data "
              "about how you play.",
              ui::kCentre, {0.f, -110.f}, {1080.f, 120.f}, 40.f, kText);
    // From the box's middle the text spans -170 to -50, this question -45 to 25 and the policy
    // button 45 to 135; a longer text needs all three moved.
    ui::Label(box, "PrivacyPolicyQuestion", "Do you accept our privacy policy?", ui::kCentre, {0.f, -10.f},
              {1080.f, 70.f}, 44.f, kText, true);

    parts.privacyPolicy =
        &ui::Button(box, "PrivacyPolicyButton", ui::PillPicture(reg, {580.f, 90.f}, kButtonBlue), ui::kCentre,
                    {0.f, 90.f}, {580.f, 90.f}, nullptr, nullptr, "Read the privacy policy", 36.f);
    // Centres at -220 and 220 with a width of 360 leave 80 pixels between Decline and Accept.
    parts.decline =
        &ui::Button(box, "DeclineButton", ui::PillPicture(reg, {360.f, 120.f}, kDeclineGrey), ui::kBottom,
                    {-220.f, -110.f}, {360.f, 120.f}, nullptr, nullptr, "Decline", 48.f);
    parts.accept =
        &ui::Button(box, "AcceptButton", ui::PillPicture(reg, {360.f, 120.f}, kButtonGreen), ui::kBottom,
                    {220.f, -110.f}, {360.f, 120.f}, nullptr, nullptr, "Accept", 48.f);

    // Enter or Space accepts. Declining quits the game, so no key does it by accident.
    box.AddComponent<DialogKeys>().submit = parts.accept;

    // Hidden once complete; the caller shows it through `parts.panel`.
    panel.SetActive(false);
    parts.panel = &panel;
    return parts;
}

}  // namespace kitefight
