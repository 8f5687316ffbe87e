/*
 * Builds the screen side of the gameplay scene: the in-play controls, the fight's banner and
 * progress bar, the hints, and the dialog and end panels. BuildGameplayCanvas has to come first,
 * because the other three builders hang their objects on the canvas it returns. Each of those
 * three returns a struct of plain pointers into the scene, which the wiring step uses to connect
 * buttons, texts and panels to the game logic. The builders therefore leave nearly every click
 * handler empty. Nothing built here is visible when they return: the objects are inactive, except
 * the objective dialog, which is active but scaled to zero.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/tables/Palette.h"
#include "game/gameplay/ClearOfKitesPlacement.h"
#include "game/gameplay/TuttorialForLevel1.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"
#include "game/ui/PauseOnFocusLoss.h"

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

// Hints are light panels with dark text, the reverse of the white and gold lettering on the other
// panels, so these two colours have to change together.
const Color kHintFill{1.f, 0.97f, 0.88f, 0.95f};
const Color kHintText{0.15f, 0.12f, 0.25f, 1.f};
// Black at 0.55 alpha, so about 45 percent of the game's brightness still shows behind an open
// panel.
const Color kDim{0.f, 0.f, 0.f, 0.55f};

// A hint: a rounded panel with one sentence, hidden until its turn.
GameObject& Hint(engine::AssetRegistry& reg, GameObject& parent, std::string name, std::string text,
                 Vector2 anchor, Vector2 position, Vector2 size, float fontSize = 38.f) {
    GameObject& hint = ui::Node(parent, std::move(name), anchor, position, size);
    // The picture and the label below both refuse touches, so a hint lying over the stick or a
    // string button does not block it.
    ui::Picture(
        hint, P::Panel(reg, static_cast<int>(size.x), static_cast<int>(size.y), 28.f, kHintFill, kGold, 4.f))
        .raycastTarget = false;
    // The parameter was moved into the node above, so the label takes its name from hint.name;
    // reading name here would give a moved-from string. The text box leaves 24 units free on the
    // left and right and 12 above and below.
    auto& label = ui::Label(hint, hint.name + "Text", std::move(text), ui::kCentre, {0.f, 0.f},
                            {size.x - 48.f, size.y - 24.f}, fontSize, kHintText, true);
    label.raycastTarget = false;
    // The children were added while the hint was active, but callers may still add more
    // afterwards, as the scissor hint does with its arrow and OK button.
    hint.SetActive(false);
    return hint;
}

// A round string button: face, icon and caption, held by touch, keys or a trigger.
HoldButton& StringButton(engine::AssetRegistry& reg, GameObject& parent, const std::string& name,
                         const char* caption, P::Icon icon, Vector2 position, Color fill) {
    // Offsets count from the anchor with y growing downward, so a negative y lifts the button off
    // the bottom edge. Size limits the caption: its box reaches 70 units below the centre, where a
    // circle of radius 115 is still about 182 wide, enough for the 160 wide box. A smaller face or
    // a lower caption needs that sum done again.
    GameObject& object = ui::Node(parent, name, ui::kBottomRight, position, {230.f, 230.f});
    auto& image = ui::Picture(object, P::RoundButton(reg, 230, fill, Color::White()));
    GameObject& iconObject = ui::Node(object, name + "Icon", ui::kCentre, {0.f, -28.f}, {100.f, 100.f});
    ui::Picture(iconObject, P::IconPicture(reg, icon, 128)).raycastTarget = false;
    // The caption sits where the round face is still wide enough for the longest word, "RELEASE",
    // inside the white rim.
    ui::Label(object, name + "Caption", caption, ui::kCentre, {0.f, 50.f}, {160.f, 40.f}, 24.f,
              Color::White(), true)
        .raycastTarget = false;
    // The face is the one picture here that still takes touches. The icon and the caption let them
    // through, so a press anywhere on the button lands on the object that carries the HoldButton.
    auto& button = object.AddComponent<HoldButton>();
    button.targetGraphic = &image;
    return button;
}

// A panel that dims the game behind it and takes every touch, hidden; the box holds its contents.
struct DimmedPanelParts {
    // Show or hide the panel through root, which carries the dimming and has the box as its child;
    // add contents to box, so that they are placed relative to it.
    GameObject* root;
    GameObject* box;
};

DimmedPanelParts DimmedPanel(engine::AssetRegistry& reg, GameObject& canvas, const std::string& name,
                             const char* heading, Vector2 size) {
    GameObject& root = ui::Fill(canvas, name);
    // No sprite is given, just the colour. The picture keeps its default touch setting, unlike the
    // decorative ones, because it has to stop touches from reaching the controls behind.
    ui::Picture(root, nullptr, kDim);
    GameObject& box = ui::Node(root, name + "Box", ui::kCentre, {0.f, 90.f}, size);
    ui::Picture(box, ui::PanelPicture(reg, size, kPanelFill));
    ui::Label(box, name + "Heading", heading, ui::kTop, {0.f, 90.f}, {size.x - 80.f, 100.f}, 76.f, kGold,
              true);
    root.SetActive(false);
    return {&root, &box};
}

// The size is fixed and the handler is left empty for the wiring. Positions count from the middle
// of the box's bottom edge, so callers keep buttons apart by their x offsets: at -185 and 185 the
// centres are 370 apart, which leaves a gap of 40 between two buttons 330 wide.
engine::Button& PanelButton(engine::AssetRegistry& reg, GameObject& box, const char* name,
                            const char* caption, P::Icon icon, Color fill, Vector2 position) {
    const Vector2 size{330.f, 110.f};
    return ui::Button(box, name, ui::PillPicture(reg, size, fill), ui::kBottom, position, size, {},
                      P::IconPicture(reg, icon, 96), caption, 44.f);
}

// Starts empty; the win and lose panels each keep the returned text so that the count can be
// filled in when the level ends.
engine::Text& KitesCount(GameObject& box, const char* name) {
    return ui::Label(box, name, "", ui::kCentre, {0.f, -20.f}, {600.f, 110.f}, 90.f, Color::White(), true);
}

}  // namespace

GameObject& BuildGameplayCanvas(engine::Scene& scene) { return ui::Canvas(scene, "GameplayCanvas", 0); }

// The controls go under one group, gameplayUI, while the fight's banner, bar and hint are its
// siblings on the canvas. Switching the group on or off therefore leaves the fight's objects as
// they are, and each of those is shown on its own.
Hud BuildHud(engine::AssetRegistry& reg, GameObject& canvas, const GameplayAssets& assets) {
    Hud hud;
    GameObject& gameplayUI = ui::Fill(canvas, "GameplayUI");
    hud.gameplayUI = &gameplayUI;
    hud.stick = &ui::Stick(reg, gameplayUI, "Joystick");
    hud.release = &StringButton(reg, gameplayUI, "ReleaseButton", "RELEASE", P::Icon::Release,
                                {-480.f, -190.f}, kButtonBlue);
    hud.pull =
        &StringButton(reg, gameplayUI, "PullButton", "PULL", P::Icon::Pull, {-200.f, -300.f}, kButtonOrange);
    // The hint texts in BuildHints name Space and Shift for these two buttons, so a change of keys
    // here needs the same change there.
    hud.pull->key = engine::Key::Space;
    hud.pull->trigger = HoldButton::Trigger::Right;
    hud.release->key = engine::Key::LeftShift;
    hud.release->secondKey = engine::Key::RightShift;
    hud.release->trigger = HoldButton::Trigger::Left;

    hud.pause = &ui::Button(gameplayUI, "PauseButton", P::RoundButton(reg, 140, kButtonBlue, Color::White()),
                            ui::kTopRight, {-110.f, 110.f}, {140.f, 140.f}, {},
                            P::IconPicture(reg, P::Icon::Pause, 96));
    // The shortcut and the focus-loss component sit on the group, not on the pause button, so they
    // share its active state and are off until the controls are shown.
    hud.pauseKey = &gameplayUI.AddComponent<KeyShortcut>();
    hud.pauseKey->key = engine::Key::Escape;
    hud.pauseKey->button = engine::GamepadButton::East;
    hud.pauseOnFocusLoss = &gameplayUI.AddComponent<PauseOnFocusLoss>();

    GameObject& counter = ui::Node(gameplayUI, "KiteCounter", ui::kTopLeft, {200.f, 100.f}, {320.f, 120.f});
    ui::Picture(counter, ui::PanelPicture(reg, {320.f, 120.f}, kPanelFill)).raycastTarget = false;
    GameObject& counterIcon = ui::Node(counter, "KiteCounterIcon", ui::kCentre, {-90.f, 0.f}, {90.f, 90.f});
    ui::Picture(counterIcon, assets.counterIcon).raycastTarget = false;
    hud.remainingEnemiesText = &ui::Label(counter, "RemainingEnemiesText", "0/0", ui::kCentre, {40.f, 0.f},
                                          {180.f, 90.f}, 56.f, Color::White(), true);
    gameplayUI.SetActive(false);

    // The kite fight: announcement, progress bar and hint.
    GameObject& announce = ui::Node(canvas, "PeechaStartImage", ui::kCentre, {0.f, -120.f}, {760.f, 400.f});
    ui::Picture(announce, P::PeechaBurst(reg, 760, 400, 21)).raycastTarget = false;
    ui::Label(announce, "PeechaStartText", "PEECHA!", ui::kCentre, {0.f, 0.f}, {700.f, 200.f}, 120.f,
              Color{0.55f, 0.08f, 0.10f, 1.f}, true)
        .raycastTarget = false;
    // Shown where it hides neither kite: beside, below or above the middle.
    hud.peechaStartPlacement = &announce.AddComponent<ClearOfKitesPlacement>();
    // The spots count from the node's own anchor, here the centre: 250 is below the middle and
    // -120 above it. The last one repeats the position the banner is built at. A new anchor would
    // shift the meaning of them all.
    hud.peechaStartPlacement->spots = {{0.f, 250.f}, {-520.f, -150.f}, {520.f, -150.f}, {0.f, -120.f}};
    announce.SetActive(false);
    hud.peechaStartImage = &announce;

    GameObject& bar = ui::Node(canvas, "PeechaProgress", ui::kTop, {0.f, 150.f}, {900.f, 80.f});
    ui::Picture(bar, P::ProgressBarFrame(reg, 900, 80)).raycastTarget = false;
    // The fill is smaller than the 900 by 80 frame, which leaves a border of 14 units at each end
    // and 12 above and below. Resize the two together.
    GameObject& fill = ui::Node(bar, "PeechaProgressFill", ui::kCentre, {0.f, 0.f}, {872.f, 56.f});
    auto& fillImage = ui::Picture(fill, P::ProgressBarFill(reg, 872, 56, Color{0.95f, 0.25f, 0.2f, 1.f},
                                                           Color{0.3f, 0.85f, 0.35f, 1.f}));
    fillImage.raycastTarget = false;
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
    ui::Label(bar, "PeechaProgressLabel", "Hold PULL or RELEASE!", ui::kCentre, {0.f, 70.f}, {900.f, 50.f},
              36.f, Color::White(), true)
        .raycastTarget = false;
    // The slider serves as a display: it is made non-interactable so that the player cannot drag
    // the fight's result. No range is set here, so the starting 0.5 means half full only with a
    // range of 0 to 1.
    hud.progress = &bar.AddComponent<engine::Slider>();
    hud.progress->fillRect = fill.GetComponent<engine::RectTransform>();
    hud.progress->SetInteractable(false);
    hud.progress->SetValue(0.5f);
    // At the top, or lower in the middle when a kite flies under the top.
    hud.progressPlacement = &bar.AddComponent<ClearOfKitesPlacement>();
    // These offsets count from the top edge, unlike the banner's, so 600 is far down the screen.
    // The first spot equals the position the bar is built at.
    hud.progressPlacement->spots = {{0.f, 150.f}, {0.f, 340.f}, {-40.f, 600.f}};
    bar.SetActive(false);

    hud.peechaTutorial = &Hint(reg, canvas, "PeechaTutorial",
                               "A peecha! Hold PULL or RELEASE to fill the bar and cut their string.",
                               ui::kBottom, {-120.f, -110.f}, {860.f, 150.f});
    return hud;
}

Hints BuildHints(engine::AssetRegistry& reg, engine::Scene& scene, GameObject& canvas) {
    Hints hints;
    hints.joystick = &Hint(reg, canvas, "JoystickTutorial", "Drag the stick (or W A S D) to fly your kite",
                           ui::kBottomLeft, {520.f, -480.f}, {760.f, 150.f});
    hints.release = &Hint(reg, canvas, "ReleaseBtnTutorial",
                          "Hold RELEASE (Shift) to let out string: a long string reaches far kites",
                          ui::kBottomRight, {-490.f, -490.f}, {820.f, 150.f});
    hints.pull =
        &Hint(reg, canvas, "PullBtnTutorial", "Hold PULL (Space) to reel in: a short string swings faster",
              ui::kBottomRight, {-520.f, -570.f}, {940.f, 150.f});
    hints.last = &Hint(
        reg, canvas, "TutorialForL1",
        "Swing your string across an enemy string to start a peecha - glowing strings are within reach!",
        ui::kCentre, {-100.f, -160.f}, {1000.f, 190.f});
    // The scissor tip hangs under the scissor button, clear of the fight's banner, bar and hint.
    GameObject& scissor =
        Hint(reg, canvas, "ScissorForL1", "Tip: watch an ad for a scissor, and cut a string without a fight.",
             ui::kTopRight, {-290.f, 480.f}, {520.f, 230.f}, 34.f);
    ui::Label(scissor, "ScissorForL1Arrow", "\u25B2", ui::kTop, {20.f, -20.f}, {60.f, 44.f}, 40.f, kGold,
              true)
        .raycastTarget = false;
    hints.scissor = &scissor;
    // The scissor hint stays until the player closes it; its button belongs to the hint alone.
    const Vector2 okSize{160.f, 70.f};
    // This button gets its handler here, since closing the hint concerns no other part. The lambda
    // captures a reference to the scene object itself, not to a local copy, so it stays valid
    // after this function returns. Handing the button to DialogKeys lets the hint be closed
    // without a pointer too.
    scissor.AddComponent<DialogKeys>().submit = &ui::Button(
        scissor, "ScissorHintOkButton", ui::PillPicture(reg, okSize, kButtonGreen), ui::kBottomRight,
        {-100.f, -10.f}, okSize, [&scissor] { scissor.SetActive(false); }, nullptr, "OK", 36.f);

    GameObject& hand = ui::Node(canvas, "Imgaehand", ui::kBottomLeft, {380.f, -360.f}, {150.f, 150.f});
    ui::Picture(hand, P::IconPicture(reg, P::Icon::Hand, 160, Color::White())).raycastTarget = false;
    hand.SetActive(false);
    hints.hand = &hand;
    // The component sits on a scene root of its own, which stays active while the hand and the
    // hints are hidden. On one of those objects it would be switched off along with it.
    hints.levelOneTutorial = &scene.CreateObject("Tutorials").AddComponent<TuttorialForLevel1>();
    return hints;
}

Panels BuildPanels(engine::AssetRegistry& reg, GameObject& canvas) {
    Panels panels;

    // The objective dialog, grown in at start.
    GameObject& dialog = ui::Node(canvas, "ObjectiveDialog", ui::kCentre, {0.f, 0.f}, {980.f, 560.f});
    ui::Picture(dialog, ui::PanelPicture(reg, {980.f, 560.f}, kPanelFill));
    panels.levelNumText = &ui::Label(dialog, "LevelNumText", "Level 1", ui::kTop, {0.f, 90.f}, {900.f, 110.f},
                                     84.f, kGold, true);
    panels.objectiveText =
        &ui::Label(dialog, "ObjectiveText", "", ui::kCentre, {0.f, -10.f}, {880.f, 140.f}, 50.f);
    const Vector2 playSize{360.f, 120.f};
    panels.play =
        &ui::Button(dialog, "PlayButton", ui::PillPicture(reg, playSize, kButtonGreen), ui::kBottom,
                    {0.f, -110.f}, playSize, {}, P::IconPicture(reg, P::Icon::Play, 96), "PLAY", 52.f);
    // The other panels are deactivated when closed, but this dialog stays active, so its keys need
    // their own end: without untilSubmitted they could go on answering during play.
    auto& objectiveKeys = dialog.AddComponent<DialogKeys>();
    objectiveKeys.submit = panels.play;
    objectiveKeys.untilSubmitted = true;  // the dialog shrinks away but stays active
    // Zero scale hides the dialog while it remains active. The struct hands out its transform
    // instead of the object because showing it means growing that scale.
    dialog.transform().SetLocalScale({0.f, 0.f, 0.f});
    panels.objectiveDialog = &dialog.transform();

    // Pause, win and lose.
    const DimmedPanelParts pause = DimmedPanel(reg, canvas, "PausePanel", "Paused", {1000.f, 520.f});
    panels.pausePanel = pause.root;
    GameObject& pauseBox = *pause.box;
    panels.pauseBox = &pauseBox;
    panels.resume =
        &PanelButton(reg, pauseBox, "ResumeButton", "Resume", P::Icon::Play, kButtonGreen, {0.f, -250.f});
    panels.pauseRestart = &PanelButton(reg, pauseBox, "PauseRestartButton", "Restart", P::Icon::Restart,
                                       kButtonBlue, {-185.f, -100.f});
    panels.pauseHome =
        &PanelButton(reg, pauseBox, "PauseHomeButton", "Home", P::Icon::Home, kButtonOrange, {185.f, -100.f});
    auto& pauseKeys = pauseBox.AddComponent<DialogKeys>();
    // Confirm and cancel both resume, so neither key can restart or leave the level from the pause
    // panel.
    pauseKeys.submit = pauseKeys.cancel = panels.resume;

    const DimmedPanelParts win =
        DimmedPanel(reg, canvas, "GameWinPanel", "You cut them all!", {1200.f, 560.f});
    panels.gameWinPanel = win.root;
    GameObject& winBox = *win.box;
    panels.gameWinKitesCountText = &KitesCount(winBox, "GameWinKitesCountText");
    panels.winHome =
        &PanelButton(reg, winBox, "WinHomeButton", "Home", P::Icon::Home, kButtonOrange, {-380.f, -100.f});
    // The three buttons stand 380 apart and are 330 wide, which leaves gaps of 50 and keeps the
    // row inside the 1200 wide box.
    panels.winRestart = &PanelButton(reg, winBox, "WinRestartButton", "Restart", P::Icon::Restart,
                                     kButtonBlue, {0.f, -100.f});
    panels.winNext =
        &PanelButton(reg, winBox, "WinNextButton", "Next", P::Icon::Next, kButtonGreen, {380.f, -100.f});
    // The keys sit on the box, under the root that is switched on and off, so they come and go
    // with the panel.
    winBox.AddComponent<DialogKeys>().submit = panels.winNext;

    const DimmedPanelParts lose =
        DimmedPanel(reg, canvas, "GameLosePanel", "Your string was cut", {1100.f, 560.f});
    panels.gameLosePanel = lose.root;
    GameObject& loseBox = *lose.box;
    panels.gameLoseKitesCountText = &KitesCount(loseBox, "GameLoseKitesCountText");
    panels.loseHome =
        &PanelButton(reg, loseBox, "LoseHomeButton", "Home", P::Icon::Home, kButtonOrange, {-190.f, -100.f});
    panels.loseRestart = &PanelButton(reg, loseBox, "LoseRestartButton", "Restart", P::Icon::Restart,
                                      kButtonBlue, {190.f, -100.f});
    // Without a pointer the lose panel would hold the player for good: its main button is another try.
    loseBox.AddComponent<DialogKeys>().submit = panels.loseRestart;

    // The end-of-level title banner, over the panels' dimming.
    GameObject& title = ui::Node(canvas, "GameEndTitleImage", ui::kTop, {0.f, 150.f}, {1100.f, 220.f});
    ui::Picture(title, P::TitleBanner(reg, 1100, 220, Color{0.80f, 0.15f, 0.20f, 1.f})).raycastTarget = false;
    // The title stays on the ribbon's band, clear of its ends.
    const float titleWidth = P::TitleBannerBandWidth(1100.f, 220.f) - 80.f;
    // The width already has 80 taken off the band, 40 on each side, and the small negative y lifts
    // the text slightly above the banner's middle.
    panels.gameEndTitleText = &ui::Label(title, "GameEndTitleText", "", ui::kCentre, {0.f, -14.f},
                                         {titleWidth, 120.f}, 68.f, Color::White(), true);
    title.SetActive(false);
    panels.gameEndTitleImage = &title;
    return panels;
}

}  // namespace kitefight
