/*
 * Builds the full menu on one canvas: the main panel, the kite and string carousels, the
 * environment and level grids, and the two dialogs. Shared helpers give the panels the same frame
 * of fader, animation and focus ring, and buttons are registered with the focus of their panel or
 * dialog as they are made. Selection panels and dialogs are left inactive, so the main panel is
 * what shows at first. No click listeners are added here; the pointers to buttons, labels and
 * managers are returned in MenuParts for that.
 */
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/MenuParts.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/tables/MenuTuningSO.h"
#include "game/content/tables/Palette.h"
#include "game/menus/EnvironmentSelectionManager.h"
#include "game/menus/KiteSelectionManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuAnimationScript.h"
#include "game/menus/MenuFocus.h"
#include "game/menus/ReelSelectionManager.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace P = Pictures;
namespace ui = uikit;

namespace {

using palette::kButtonBlue;
using palette::kButtonGreen;
using palette::kButtonOrange;
using palette::kGold;
using palette::kPanelBorder;
using palette::kPanelFill;

const Color kCardFill{1.f, 0.97f, 0.90f, 0.96f};
const Color kButtonRed{0.80f, 0.22f, 0.22f, 1.f};
const Color kLevelFill{0.16f, 0.36f, 0.72f, 1.f};
// Black at 60 percent: the menu behind a dialog is darkened but can still be made out.
const Color kDim{0.f, 0.f, 0.f, 0.6f};

// A panel of the menu path: a full-frame rectangle centred on the canvas, with its group fader, its
// animation and its focus ring (hidden until the panel first shows it).
MenuPanel Panel(GameObject& canvas, const std::string& name, const MenuAssets& assets) {
    MenuPanel panel;
    GameObject& root = ui::Node(canvas, name, ui::kCentre, {0.f, 0.f}, {1920.f, 1080.f});
    panel.root = &root;
    auto& group = root.AddComponent<engine::CanvasGroup>();
    panel.animation = &root.AddComponent<MenuAnimationScript>();
    panel.animation->canvasGroup = &group;
    panel.animation->rectTransform = root.GetComponent<engine::RectTransform>();
    // The tuning is optional: without it the animation keeps its own default fade time.
    if (assets.tuning != nullptr) panel.animation->fadetime = assets.tuning->panelFadeTime;
    panel.focus = &ui::ArrowKeyFocus(root, name + "FocusRing");
    return panel;
}

// Besides building the button, this registers it with the given focus, so callers need no extra
// step for the arrow keys. The last Focusable argument is half the height, matching the pill's
// round ends: 80 for a button 160 high.
engine::Button& PillButton(engine::AssetRegistry& reg, MenuFocus& focus, GameObject& parent, const char* name,
                           const char* caption, std::optional<P::Icon> icon, Color fill, Vector2 anchor,
                           Vector2 position, Vector2 size, float captionSize) {
    // With no icon given, a null picture is passed on, as for the Exit button and the dialog
    // buttons.
    engine::Button& button =
        ui::Button(parent, name, ui::PillPicture(reg, size, fill), anchor, position, size, {},
                   icon ? P::IconPicture(reg, *icon, 96) : nullptr, caption, captionSize);
    ui::Focusable(focus, reg, button, size.y * 0.5f);
    return button;
}

// Serves both directions with one picture: the left-pointing arrow is the Next icon turned by half
// a circle. Only the icon child is turned, so the button's own transform stays as placed.
engine::Button& RoundArrow(engine::AssetRegistry& reg, MenuFocus& focus, GameObject& parent, const char* name,
                           Vector2 position, bool pointsLeft) {
    const float side = 170.f;
    engine::Button& button =
        ui::Button(parent, name, P::RoundButton(reg, 170, kButtonBlue, Color::White()), ui::kCentre, position,
                   {side, side}, {}, P::IconPicture(reg, P::Icon::Next, 96));
    if (pointsLeft) {
        // The Next arrow turned about: the icon is the button's only child.
        button.gameObject().children().front()->transform().SetLocalEulerAngles({0.f, 0.f, 180.f});
    }
    // The mean of the face's radius, side * kRoundFaceRadius, and half the side, 85, so the value
    // falls midway between the two. If the factor were 0.4, that would be the mean of 68 and 85,
    // or 76.5.
    ui::Focusable(focus, reg, button, side * P::kRoundFaceRadius * 0.5f + side * 0.25f);
    return button;
}

// Returns the label so that a caller can hand its object to the panel animation.
engine::Text& Heading(GameObject& root, const std::string& name, const char* text) {
    return ui::Label(root, name, text, ui::kTop, {0.f, 110.f}, {1300.f, 120.f}, 80.f, kGold, true);
}

// Gives the selection panels an identical Back button in the same corner; only the object name
// differs.
engine::Button& BackButton(engine::AssetRegistry& reg, MenuFocus& focus, GameObject& root, const char* name) {
    return PillButton(reg, focus, root, name, "Back", P::Icon::Home, kButtonOrange, ui::kTopLeft,
                      {190.f, 110.f}, {290.f, 110.f}, 44.f);
}

// Lays out a chooser that shows one item at a time between two arrows. The prefix keeps object
// names distinct: "Kite" yields "KiteSelectionPanel", "KiteCard" and "PreviousKiteButton". The
// picture and name start empty, and the panel comes back switched off.
CarouselPanel Carousel(engine::AssetRegistry& reg, GameObject& canvas, const MenuAssets& assets,
                       const std::string& prefix, const char* heading) {
    CarouselPanel c;
    c.panel = Panel(canvas, prefix + "SelectionPanel", assets);
    GameObject& root = *c.panel.root;
    MenuFocus& focus = *c.panel.focus;
    Heading(root, prefix + "SelectionHeading", heading);

    // The card's face is drawn at the same 560 by 600, written out again in the call below; change
    // both together or the picture is stretched.
    const Vector2 cardSize{560.f, 600.f};
    GameObject& card = ui::Node(root, prefix + "Card", ui::kCentre, {0.f, -10.f}, cardSize);
    ui::Picture(card, P::Panel(reg, 560, 600, 44.f, kCardFill, kPanelBorder, 6.f)).raycastTarget = false;
    GameObject& picture = ui::Node(card, prefix + "Image", ui::kTop, {0.f, 250.f}, {400.f, 400.f});
    c.picture = &ui::Picture(picture, nullptr);
    c.picture->raycastTarget = false;
    // Keeps a sprite that is not square from being distorted in the 400 by 400 frame.
    c.picture->preserveAspect = true;
    c.name = &ui::Label(card, prefix + "NameText", "", ui::kBottom, {0.f, -70.f}, {500.f, 80.f}, 50.f,
                        Color{0.15f, 0.12f, 0.25f, 1.f}, true);

    // The temporary string behind c_str() lives until the end of this statement, so the helper may
    // read the name during the call but must not keep the pointer.
    c.previous =
        &RoundArrow(reg, focus, root, ("Previous" + prefix + "Button").c_str(), {-430.f, -10.f}, true);
    c.next = &RoundArrow(reg, focus, root, ("Next" + prefix + "Button").c_str(), {430.f, -10.f}, false);
    c.select = &PillButton(reg, focus, root, ("Select" + prefix + "Button").c_str(), "Select", P::Icon::Play,
                           kButtonGreen, ui::kCentre, {0.f, 395.f}, {420.f, 130.f}, 54.f);
    c.back = &BackButton(reg, focus, root, (prefix + "BackButton").c_str());
    // Laid out for the first item: nothing before it, something after it unless it is the only one.
    c.previous->SetInteractable(false);
    // Enter goes to the main button and Escape to the back one, so the keyboard can accept or
    // leave without moving the focus first.
    focus.main = c.select;
    focus.back = c.back;
    // The card and the Select button are handed to the animation; the heading, the arrows and Back
    // are not.
    c.panel.animation->items = {&card, &c.select->gameObject()};
    root.SetActive(false);
    return c;
}

}  // namespace

// The background has no picture yet, only a white tint, and ignores touches. pageButtons stays
// unset here, because BuildMenuParts creates that layer later to get it above the panels.
MenuCanvas BuildMenuCanvas(engine::Scene& scene) {
    MenuCanvas canvas;
    canvas.canvas = &ui::Canvas(scene, "MenuCanvas", 0);
    GameObject& background = ui::Fill(*canvas.canvas, "MenuBackground");
    canvas.background = &ui::Picture(background, nullptr, Color::White());
    canvas.background->raycastTarget = false;
    return canvas;
}

// Unlike the selection panels, this one is not switched off at the end.
MainPanel BuildMainPanel(engine::AssetRegistry& reg, GameObject& canvas, const MenuAssets& assets) {
    MainPanel main;
    main.panel = Panel(canvas, "MainMenuPanel", assets);
    GameObject& root = *main.panel.root;
    MenuFocus& focus = *main.panel.focus;
    main.manager = &root.AddComponent<MainMenuManager>();

    GameObject& title = ui::Node(root, "MainMenuTitle", ui::kTop, {0.f, 200.f}, {1100.f, 240.f});
    ui::Picture(title, P::TitleBanner(reg, 1100, 240, Color{0.80f, 0.15f, 0.20f, 1.f})).raycastTarget = false;
    ui::Label(title, "MainMenuTitleText", "Kite Fight", ui::kCentre, {0.f, -16.f}, {820.f, 130.f}, 100.f,
              Color::White(), true);
    main.title = &title;

    main.play = &PillButton(reg, focus, root, "PlayMenuButton", "PLAY", P::Icon::Play, kButtonGreen,
                            ui::kCentre, {0.f, 40.f}, {520.f, 160.f}, 64.f);
    main.more = &PillButton(reg, focus, root, "MoreGamesButton", "More Games", P::Icon::Next, kButtonBlue,
                            ui::kCentre, {-300.f, 270.f}, {480.f, 120.f}, 44.f);
    main.exit = &PillButton(reg, focus, root, "ExitMenuButton", "Exit", std::nullopt, kButtonRed, ui::kCentre,
                            {300.f, 270.f}, {480.f, 120.f}, 44.f);
    // An empty node that only marks the place; no picture or button is put in it here.
    main.settingsSlot = &ui::Node(root, "SettingsButtonSlot", ui::kTopRight, {-130.f, 120.f}, {160.f, 160.f});
    focus.main = main.play;
    focus.back = main.exit;  // Escape on the main menu asks whether to leave
    main.panel.animation->items = {&title, &main.play->gameObject()};
    return main;
}

namespace {

// Shared shape of the exit and rating dialogs: a dim layer over the whole canvas with a box of
// heading, message and two buttons on it. The name prefixes the objects, so "Exit" gives
// "ExitPanel" and "ExitDialog". Only the confirm button's colour varies.
MenuDialog Dialog(engine::AssetRegistry& reg, GameObject& canvas, const std::string& name,
                  const char* heading, const char* message, const char* confirm, const char* dismiss,
                  Color confirmFill) {
    MenuDialog d;
    GameObject& panel = ui::Fill(canvas, name + "Panel");
    ui::Picture(panel, nullptr, kDim);  // takes every touch meant for the panel under it
    d.panel = &panel;
    const Vector2 size{1040.f, 560.f};
    GameObject& box = ui::Node(panel, name + "Dialog", ui::kCentre, {0.f, 0.f}, size);
    ui::Picture(box, ui::PanelPicture(reg, size, kPanelFill));
    ui::Label(box, name + "Heading", heading, ui::kTop, {0.f, 95.f}, {size.x - 100.f, 110.f}, 70.f, kGold,
              true);
    ui::Label(box, name + "Message", message, ui::kCentre, {0.f, -30.f}, {size.x - 120.f, 140.f}, 46.f);
    // The dialog has a focus of its own, so the arrow keys move between its two buttons and not
    // among those of the panel below.
    d.focus = &ui::ArrowKeyFocus(box, name + "FocusRing");
    const Vector2 buttonSize{380.f, 120.f};
    // The two buttons sit 440 apart, at -220 and 220, and are 380 wide, which leaves a gap of 60
    // between them.
    d.dismiss = &PillButton(reg, *d.focus, box, (name + "DismissButton").c_str(), dismiss, std::nullopt,
                            kButtonBlue, ui::kBottom, {-220.f, -110.f}, buttonSize, 48.f);
    d.confirm = &PillButton(reg, *d.focus, box, (name + "ConfirmButton").c_str(), confirm, std::nullopt,
                            confirmFill, ui::kBottom, {220.f, -110.f}, buttonSize, 48.f);
    // The safe answer first: Enter on a dialog that just came up never leaves the game.
    d.focus->main = d.dismiss;
    // Escape gives the same answer as Enter on the first button: the dialog is dismissed.
    d.focus->back = d.dismiss;
    // The box starts at zero size so that it can grow into view. Showing a dialog therefore takes
    // two things: activating the panel and scaling the box up. Activation alone would show nothing
    // but the dim layer.
    box.transform().SetLocalScale({0.f, 0.f, 0.f});
    d.dialog = &box.transform();
    panel.SetActive(false);
    return d;
}

}  // namespace

MenuDialog BuildExitDialog(engine::AssetRegistry& reg, GameObject& canvas) {
    return Dialog(reg, canvas, "Exit", "Leaving already?",
                  "Your progress is saved. Come back for more peechas!", "Exit", "Stay", kButtonRed);
}

// As the dismissing answer has the first focus, Enter on a fresh dialog means "Later".
MenuDialog BuildRateUsDialog(engine::AssetRegistry& reg, GameObject& canvas) {
    return Dialog(reg, canvas, "RateUs", "Enjoying Kite Fight?", "Rate us in the store: it helps a lot!",
                  "Rate Us", "Later", kButtonGreen);
}

KitePanel BuildKitePanel(engine::AssetRegistry& reg, GameObject& canvas, const MenuAssets& assets) {
    KitePanel kite;
    kite.carousel = Carousel(reg, canvas, assets, "Kite", "Choose your kite");
    kite.manager = &kite.carousel.panel.root->AddComponent<KiteSelectionManager>();
    // Carousel has already disabled Previous; with one kite or none there is nothing to step to on
    // the other side either. Two or more leave Next enabled.
    if (assets.kites.size() <= 1) kite.carousel.next->SetInteractable(false);
    return kite;
}

// Objects carry the prefix "Reel" while the player reads "string"; look for the former when
// searching by name.
ReelPanel BuildReelPanel(engine::AssetRegistry& reg, GameObject& canvas, const MenuAssets& assets) {
    ReelPanel reel;
    reel.carousel = Carousel(reg, canvas, assets, "Reel", "Choose your string");
    reel.manager = &reel.carousel.panel.root->AddComponent<ReelSelectionManager>();
    // The same rule as for kites: Next is pressable only from two items up.
    if (assets.reels.size() <= 1) reel.carousel.next->SetInteractable(false);
    return reel;
}

// Makes one button per environment in the assets, in the same order, so an index into the returned
// lists is also the index of the environment.
EnvironmentPanel BuildEnvironmentPanel(engine::AssetRegistry& reg, GameObject& canvas,
                                       const MenuAssets& assets) {
    EnvironmentPanel env;
    env.panel = Panel(canvas, "EnvironmentSelectionPanel", assets);
    GameObject& root = *env.panel.root;
    MenuFocus& focus = *env.panel.focus;
    env.manager = &root.AddComponent<EnvironmentSelectionManager>();
    GameObject& heading = Heading(root, "EnvironmentSelectionHeading", "Choose your sky").gameObject();

    // Two columns; the covers are 320 x 200 pictures drawn at 1.6 times their size.
    const Vector2 size{512.f, 320.f};
    const size_t count = assets.environments.size();
    for (size_t i = 0; i < count; ++i) {
        // The integer remainder and division are taken before the casts. Item 3 has column 1 and
        // row 1, giving x = 0.5 * 600 = 300 and y = -140 + 400 = 260; item 0 lands at -300, -140.
        // y grows downwards, so later rows are lower. The gaps are 88 across and 80 down.
        const float column = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        const Vector2 at{(column - 0.5f) * 600.f, -140.f + row * 400.f};
        const std::string name = "EnvButton" + std::to_string(i + 1);
        // Created without a cover picture; the name label below starts empty too.
        engine::Button& button = ui::Button(root, name, nullptr, ui::kCentre, at, size);
        ui::Focusable(focus, reg, button, size.y * 0.08f);
        // The name on a dark plate under the cover, readable over any backdrop.
        GameObject& plate =
            ui::Node(button.gameObject(), name + "NamePlate", ui::kBottom, {0.f, 40.f}, {380.f, 66.f});
        ui::Picture(plate, P::Panel(reg, 380, 66, 33.f, Color{0.06f, 0.08f, 0.16f, 0.78f}, kPanelBorder, 3.f))
            .raycastTarget = false;
        engine::Text& label = ui::Label(plate, name + "Name", "", ui::kCentre, {0.f, 0.f}, {350.f, 60.f},
                                        40.f, Color::White(), true);
        // The two lists grow together, so buttons[i] and names[i] belong to the same environment.
        env.buttons.push_back(&button);
        env.names.push_back(&label);
    }
    env.back = &BackButton(reg, focus, root, "EnvironmentBackButton");
    // With no environments, Back takes over as the main button, since front() on an empty list is
    // undefined.
    focus.main = env.buttons.empty() ? env.back : env.buttons.front();
    focus.back = env.back;
    env.panel.animation->items = {&heading};
    root.SetActive(false);
    return env;
}

// Builds a grid of numbered buttons, five to a row, and leaves the panel hidden. Nothing here
// decides which levels are open.
LevelPanel BuildLevelPanel(engine::AssetRegistry& reg, GameObject& canvas, const MenuAssets& assets) {
    LevelPanel level;
    level.panel = Panel(canvas, "LevelSelectionPanel", assets);
    GameObject& root = *level.panel.root;
    MenuFocus& focus = *level.panel.focus;
    level.manager = &root.AddComponent<LevelSelectionManager>();
    GameObject& heading = Heading(root, "LevelSelectionHeading", "Choose a level").gameObject();

    // Falls back to ten levels when there is no tuning.
    const int count = assets.tuning != nullptr ? assets.tuning->levelCount : 10;
    const Vector2 size{230.f, 230.f};
    // One face and one lock picture are made before the loop and shared by the buttons; only the
    // number label differs between them.
    engine::Sprite* face = P::Panel(reg, 230, 230, 44.f, kLevelFill, Color::White(), 5.f);
    engine::Sprite* lock = P::LockBadge(reg, 96);
    for (int i = 0; i < count; ++i) {
        // Column 2 is the middle one and sits at x = 0. Index 7, shown as level 8, has column 2
        // and row 1, so it lands at x = 0, y = -60 + 300 = 240; index 0 is at -580, -60.
        const float column = static_cast<float>(i % 5);
        const float row = static_cast<float>(i / 5);
        const Vector2 at{(column - 2.f) * 290.f, -60.f + row * 300.f};
        const std::string name = "Level" + std::to_string(i + 1) + "Button";
        engine::Button& button = ui::Button(root, name, face, ui::kCentre, at, size);
        GameObject& object = button.gameObject();
        // Children in this order: the lock marker must be the third.
        ui::Label(object, name + "Caption", "LEVEL", ui::kTop, {0.f, 48.f}, {200.f, 50.f}, 34.f, kGold, true);
        ui::Label(object, name + "Number", std::to_string(i + 1), ui::kCentre, {0.f, 22.f}, {200.f, 120.f},
                  100.f, Color::White(), true);
        // Each button gets its lock here, whatever its level.
        GameObject& marker = ui::Node(object, name + "Lock", ui::kTopRight, {-14.f, 14.f}, {96.f, 96.f});
        ui::Picture(marker, lock).raycastTarget = false;
        // Matches the corner radius of 44 used for the button's face above.
        ui::Focusable(focus, reg, button, 44.f);
        level.buttons.push_back(&button);
    }
    level.back = &BackButton(reg, focus, root, "LevelBackButton");
    // The same fallback to Back as in the environment panel, for a level count of zero.
    focus.main = level.buttons.empty() ? level.back : level.buttons.front();
    focus.back = level.back;
    level.panel.animation->items = {&heading};
    root.SetActive(false);
    return level;
}

// Creation order is stacking order on the shared canvas: the background first, then the panels,
// the page buttons and finally the dialogs, whose dim layer has to cover everything before it.
// Moving a dialog earlier would let later layers lie over it.
MenuParts BuildMenuParts(engine::Scene& scene, engine::AssetRegistry& reg, const MenuAssets& assets) {
    MenuParts parts;
    parts.canvas = BuildMenuCanvas(scene);
    GameObject& canvas = *parts.canvas.canvas;
    parts.main = BuildMainPanel(reg, canvas, assets);
    parts.kite = BuildKitePanel(reg, canvas, assets);
    parts.reel = BuildReelPanel(reg, canvas, assets);
    parts.environment = BuildEnvironmentPanel(reg, canvas, assets);
    parts.level = BuildLevelPanel(reg, canvas, assets);
    // A full-frame layer without a picture, placed so that buttons put in it lie over the panels
    // but under the dialogs.
    parts.canvas.pageButtons = &ui::Fill(canvas, "MenuPageButtons");
    parts.rateUs = BuildRateUsDialog(reg, canvas);
    parts.exit = BuildExitDialog(reg, canvas);
    return parts;
}

}  // namespace kitefight
