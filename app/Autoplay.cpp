/*
 * Drives the kite game without a person, one call of BeforeFrame per frame, and judges the run at
 * Finish. BeforeFrame keeps a simulated clock, waits for changed scenes to settle, moves a running
 * drag on and, about every 0.05 s, calls Think. Think takes a snapshot of the widgets and offers
 * it to dialogs, gameplay and menus in that order; the first that claims the screen ends the
 * think. What happens within a level is kept in _level, from BeginLevel until Report prints the
 * outcome and clears it. Attach must precede the first BeforeFrame, which reads scenes through
 * _world.
 */
#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Steering.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"

namespace kitefight {

namespace {

// Pointer ids of the autoplayer's fingers, clear of the mouse (-1) and of real touches (0 up).
constexpr int kTapFinger = 900;
constexpr int kHoldFinger = 901;
// Fly can hold a length button in a fight while a drag is still moving, so the two fingers need
// separate ids.
constexpr int kDragFinger = 902;

// A player looks a moment before the next tap.
constexpr double kMinTapGap = 0.45;
constexpr double kMaxTapGap = 0.9;
// How often the autoplayer looks at the screen.
constexpr double kThinkSeconds = 0.05;
// Scissor drags move at this many reference pixels a second.
constexpr float kDragSpeed = 1400.f;

// The texts are indexed by Result, so their order must stay that of the enum: Won, Lost,
// Restarted, Left.
const char* ResultText(int result) {
    static const char* const texts[] = {"won", "lost", "restarted", "left"};
    return texts[result];
}

// Keeps what follows the last slash: "Canvas/Panel/PlayButton" gives "PlayButton", and a path
// without a slash comes back whole.
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushing each line lets a reader of a pipe or log file see progress at once, and keeps the lines
// if the process dies.
void Say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// An enemy string still up: its ends in the world, and as it looks on screen.
struct EnemyString {
    engine::Vector3 from;
    engine::Vector3 to;
};

// Fills two lists in step: entry i of `strings` and entry i of `onScreen` are the same string, so
// an index found on screen also picks the world ends. Both pushes come after the last check for
// that reason.
void FindEnemyStrings(engine::World& world, const engine::Camera& camera, std::vector<EnemyString>& strings,
                      std::vector<ScreenString>& onScreen) {
    for (const auto& scene : world.scenes().loadedScenes()) {
        for (const auto& root : scene->roots()) {
            // A match at position 0 means the name starts with "EnemyKite", so names with
            // something after it count too.
            if (!root->activeInHierarchy() || root->name.rfind("EnemyKite", 0) != 0) continue;
            engine::GameObject* line = root->Find("String");
            if (!line || !line->activeInHierarchy()) continue;
            auto* renderer = line->GetComponent<engine::LineRenderer>();
            if (!renderer || !renderer->enabled()) continue;
            const EnemyString string{renderer->GetPosition(0), renderer->GetPosition(1)};
            const engine::Vector3 a = camera.WorldToScreenPoint(string.from);
            const engine::Vector3 b = camera.WorldToScreenPoint(string.to);
            // The z of a screen point is its depth before the camera; with an end at or behind the
            // camera the x and y would not describe a visible line.
            if (a.z <= 0.f || b.z <= 0.f) continue;
            strings.push_back(string);
            onScreen.push_back({{a.x, a.y}, {b.x, b.y}});
        }
    }
}

}  // namespace

Autoplay::Autoplay(Options options) : _options(options), _rng(options.seed) {}
Autoplay::~Autoplay() = default;

// Keeps a bare pointer, so the world must outlive the attachment. The stuck limit counts from here
// until the first level is reported.
void Autoplay::Attach(engine::World& world) {
    _world = &world;
    _clock = 0.0;
    _lastProgressAt = 0.0;
}

// Fingers and stick are released first, so no press is left without its Up event; without a world
// there is nothing to do.
void Autoplay::Detach() {
    if (_world) ReleaseEverything();
    _world = nullptr;
}

bool Autoplay::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng) < p; }

double Autoplay::Uniform(double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(_rng);
}

// Gives an index from 0 to count - 1, each equally likely: Pick(3) is 0, 1 or 2. A count of 0 is
// raised to 1 and gives 0, as the distribution may not have its upper bound below its lower.
int Autoplay::Pick(int count) { return std::uniform_int_distribution<int>(0, std::max(count, 1) - 1)(_rng); }

// Joins name and first root's id for each loaded scene. The id makes a reload of the same scene
// show as a change when its first root is a new object; a scene without roots has 0.
std::string Autoplay::LoadedSignature() const {
    std::string signature;
    for (const auto& scene : _world->scenes().loadedScenes()) {
        const uint64_t first = scene->roots().empty() ? 0 : scene->roots().front()->id();
        signature += fmt::format("{}#{};", scene->name(), first);
    }
    return signature;
}

// Names a screen for the soak check, which compares counts under the same key. Scene names are
// joined with "+", and in gameplay the chosen level and environment are added, so that two levels
// of different size are not compared.
std::string Autoplay::ScreenKey() const {
    std::string key;
    bool gameplay = false;
    for (const auto& scene : _world->scenes().loadedScenes()) {
        if (!key.empty()) key += "+";
        key += scene->name();
        gameplay = gameplay || scene->name() == scenes::Gameplay;
    }
    // A level's scene holds as many enemies as the level has, and its environment's surroundings.
    if (const DataControllerSO* data = FindPlayerData(*_world); data && gameplay) {
        for (const char* field : {"selectedLevel", "selectedEnvironment"})
            if (const auto* f = DataControllerSO::FindField(field))
                key += fmt::format(" {}={}", field, f->get(*data).dump());
    }
    return key;
}

// Rebuilds the snapshot that Touchable and Tap work from. Pointers from Touchable hold only until
// the next call. Where two widgets share a last name, the later one collected replaces the
// earlier.
void Autoplay::ReadScreen() {
    _widgets.clear();
    std::vector<engine::ui::WidgetInfo> widgets;
    engine::ui::CollectWidgets(widgets);
    for (auto& widget : widgets) {
        std::string name = NameOf(widget.path);
        _widgets.insert_or_assign(std::move(name), std::move(widget));
    }
}

const engine::ui::WidgetInfo* Autoplay::Touchable(const std::string& name) const {
    auto it = _widgets.find(name);
    if (it == _widgets.end() || !it->second.interactable || it->second.kind == "Text") return nullptr;
    return &it->second;
}

// Asks the live objects, not the snapshot, so it also answers for panels and images that cannot be
// touched.
bool Autoplay::Shown(const std::string& name) const {
    const engine::GameObject* object = engine::ui::FindWidgetByPath(name);
    return object && object->activeInHierarchy();
}

// True means the widget is there and is being dealt with, not that a tap went out: during the gap
// after the last tap nothing is queued. Callers that draw a random choice or change state
// therefore check _nextTapAt themselves first.
bool Autoplay::Tap(const std::string& name) {
    const engine::ui::WidgetInfo* widget = Touchable(name);
    if (!widget) return false;
    if (_clock < _nextTapAt) return true;  // looking before the tap still counts as acting on it
    auto& queue = engine::PointerQueue::Current();
    const engine::Vector2 centre = widget->rect.Center();
    queue.Push({kTapFinger, engine::PointerEvent::Type::Down, centre});
    queue.Push({kTapFinger, engine::PointerEvent::Type::Up, centre});
    _nextTapAt = _clock + Uniform(kMinTapGap, kMaxTapGap);
    return true;
}

// Only one button can be held at a time: while _holding is set, a call for another name does
// nothing, so LetGo must come first. Calling it at each think keeps the same press going.
void Autoplay::Hold(const std::string& name) {
    if (_holding) return;
    const engine::ui::WidgetInfo* widget = Touchable(name);
    if (!widget) return;
    _holdAt = widget->rect.Center();
    engine::PointerQueue::Current().Push({kHoldFinger, engine::PointerEvent::Type::Down, _holdAt});
    _holding = true;
}

// Lifts at the remembered point of the press, so it works even when the button has moved or gone.
void Autoplay::LetGo() {
    if (!_holding) return;
    engine::PointerQueue::Current().Push({kHoldFinger, engine::PointerEvent::Type::Up, _holdAt});
    _holding = false;
}

void Autoplay::SetStick(engine::Vector2 value) {
    if (value.x == _stick.x && value.y == _stick.y) return;
    _stick = value;
    engine::InputDevices::Current().gamepad.SetLeftStick(value);
}

// Queues only the press. BeforeFrame advances drags ahead of thinking, so the first Move follows
// on the next frame.
void Autoplay::StartDrag(engine::Vector2 from, std::vector<engine::Vector2> through) {
    engine::PointerQueue::Current().Push({kDragFinger, engine::PointerEvent::Type::Down, from});
    _drag = Drag{std::move(through), 0, from};
}

// Needs a drag in progress. Each frame has a budget of travel, about 23.3 pixels at 1/60 s. What
// one leg leaves over is spent on the next: with 10 pixels to a corner, the finger turns it and
// goes 13.3 further.
void Autoplay::AdvanceDrag(double frameSeconds) {
    auto& queue = engine::PointerQueue::Current();
    float step = kDragSpeed * static_cast<float>(frameSeconds);
    while (_drag->next < _drag->points.size() && step > 0.f) {
        const engine::Vector2 to = _drag->points[_drag->next];
        const engine::Vector2 along = to - _drag->at;
        const float distance = along.Magnitude();
        // A leg of no length also lands here, so the division below never sees a distance of 0.
        if (distance <= step) {
            _drag->at = to;
            step -= distance;
            ++_drag->next;
        } else {
            _drag->at = _drag->at + along * (step / distance);
            step = 0.f;
        }
    }
    // One Move is sent per frame, at the place reached. When the last point is reached, the Up
    // follows in the same frame and the drag is forgotten.
    queue.Push({kDragFinger, engine::PointerEvent::Type::Move, _drag->at});
    if (_drag->next < _drag->points.size()) return;
    queue.Push({kDragFinger, engine::PointerEvent::Type::Up, _drag->at});
    _drag.reset();
}

// May be called at any time and repeatedly, since each part acts only if something is down or the
// stick is off centre.
void Autoplay::ReleaseEverything() {
    LetGo();
    if (_drag) {
        engine::PointerQueue::Current().Push({kDragFinger, engine::PointerEvent::Type::Up, _drag->at});
        _drag.reset();
    }
    SetStick({0.f, 0.f});
}

Autoplay::Status Autoplay::BeforeFrame(double frameSeconds) {
    if (_finished) return Status::Done;
    _clock += frameSeconds;

    const std::string signature = LoadedSignature();
    // The signature starts out empty, so the first loaded scene counts as a change too. Each
    // change moves the settle time out: scenes changing at 10.0 s and again at 10.3 s are settled
    // at 10.8 s. Presses made on the old screen are let go.
    if (signature != _signature) {
        _signature = signature;
        _settledAt = _clock + kSettleSeconds;
        _screenChecked = false;
        ReleaseEverything();
    }
    // Tested before the settle wait, so a run whose scenes keep changing still ends. The snapshot
    // is read afresh because the last think may be well behind.
    if (_clock - _lastProgressAt > kStuckSeconds) {
        ReadScreen();
        std::string touchable;
        for (const auto& [name, widget] : _widgets)
            if (widget.interactable && widget.kind != "Text") touchable += " " + name;
        Say(fmt::format("autoplay: stuck: no level finished in {:g} s; touchable:{}", kStuckSeconds,
                        touchable.empty() ? " nothing" : touchable));
        _stuck = _finished = true;
        return Status::Done;
    }
    if (_clock < _settledAt) return Status::Continue;

    // Done once per settled screen and before any action on it, so the counts are not disturbed by
    // the autoplayer's own taps there. A single failure ends the run.
    if (_options.soak && !_screenChecked) {
        _screenChecked = true;
        const std::vector<std::string> failures =
            _soak.AtSettledScreen(ScreenKey(), SoakCounts::Measure(*_world));
        for (const std::string& failure : failures) Say("soak: " + failure);
        if (!failures.empty()) {
            _soakFailed = _finished = true;
            return Status::Done;
        }
    }

    // Drags move every frame to look smooth, while decisions keep to the slower think interval.
    if (_drag) AdvanceDrag(frameSeconds);
    if (_clock >= _nextThinkAt) {
        _nextThinkAt = _clock + kThinkSeconds;
        Think();
    }
    return _finished ? Status::Done : Status::Continue;
}

void Autoplay::Think() {
    ReadScreen();
    if (ThinkDialogs()) return;
    if (ThinkGameplay()) return;
    ThinkMenu();
}

// Whatever comes up over any screen: the consent panel, the house ad, the menu's questions.
bool Autoplay::ThinkDialogs() {
    for (const char* name : {"AcceptButton", "RateUsDismissButton", "ExitDismissButton"})
        if (Tap(name)) return true;
    if (Shown("HouseAdCard")) {
        // The card is watched to its end; the close button comes up when it has counted down.
        Tap("CloseAdButton");
        return true;
    }
    return false;
}

// The checks run from what covers the level to the level itself: end title, pause panel, end
// panels, hint, objective dialog, then flight. False passes the screen on to ThinkMenu.
bool Autoplay::ThinkGameplay() {
    // The title stays up for several thinks, but Report clears _level, so underway is false from
    // then on and the level is counted once.
    if (Shown("GameEndTitleImage") && _level.underway) {
        const engine::GameObject* title = engine::ui::FindWidgetByPath("GameEndTitleText");
        const auto* text = title ? title->GetComponent<engine::Text>() : nullptr;
        Report(text && text->text == "Level Completed" ? Result::Won : Result::Lost);
        if (_finished) return true;
    }
    if (Shown("PausePanel")) {
        LetGo();
        SetStick({0.f, 0.f});
        if (_clock < _nextTapAt) return true;
        // Drawn only when a tap can go out, so one roll decides. Below 0.8 resumes, 0.8 to 0.9
        // restarts and the rest goes home; when giving up, every roll restarts.
        const double roll = Uniform(0.0, 1.0);
        if (roll < 0.8 && !_level.givingUp) return Tap("ResumeButton");
        const bool restart = roll < 0.9 || _level.givingUp;
        if (!Tap(restart ? "PauseRestartButton" : "PauseHomeButton")) return true;
        if (_level.underway) Report(restart ? Result::Restarted : Result::Left);
        return true;
    }
    if (Shown("GameWinPanel") || Shown("GameLosePanel")) {
        ReleaseEverything();
        if (_clock < _nextTapAt) return true;
        const double roll = Uniform(0.0, 1.0);
        if (Shown("GameWinPanel"))
            Tap(roll < 0.7 ? "WinNextButton" : roll < 0.85 ? "WinRestartButton" : "WinHomeButton");
        else
            Tap(roll < 0.65 ? "LoseRestartButton" : "LoseHomeButton");
        return true;
    }
    if (Tap("ScissorHintOkButton")) return true;
    // The objective dialog shrinks away when closed; a button scaled to nothing is not there to tap.
    if (const auto* play = Touchable("PlayButton"); play && play->rect.width > 1.f && !Shown("GameplayUI")) {
        // The level's clock starts in the same think that sends the tap, not during the wait
        // before it.
        if (_clock >= _nextTapAt && !_level.underway) BeginLevel();
        return Tap("PlayButton");
    }
    if (Shown("GameplayUI") && Shown("Joystick")) {
        Fly();
        return true;
    }
    return false;
}

bool Autoplay::ThinkMenu() {
    if (Tap("PlayMenuButton")) return true;
    // The carousels: look at a kite or reel or two, then take the one shown.
    for (const char* kind : {"Kite", "Reel"}) {
        const std::string select = fmt::format("Select{}Button", kind);
        if (!Touchable(select)) continue;
        // Drawn once on arrival at a carousel. Half the time it is 0, otherwise 0, 1 or 2, so
        // about two visits in three take the first one shown.
        if (_menuScreen != select) {
            _menuScreen = select;
            _browseLeft = Chance(0.5) ? Pick(3) : 0;
        }
        if (_clock < _nextTapAt) return true;
        if (_browseLeft > 0) {
            --_browseLeft;
            return Tap(fmt::format("{}{}Button", Chance(0.7) ? "Next" : "Previous", kind));
        }
        _menuScreen.clear();
        return Tap(select);
    }
    std::vector<std::string> environments;
    for (int i = 1; _widgets.count(fmt::format("EnvButton{}", i)) != 0; ++i)
        if (Touchable(fmt::format("EnvButton{}", i))) environments.push_back(fmt::format("EnvButton{}", i));
    if (!environments.empty())
        return Tap(environments[static_cast<size_t>(Pick(static_cast<int>(environments.size())))]);

    // Buttons are numbered from 1 and the search ends at the first missing number. Locked ones are
    // passed over without ending it, so the last entry is the highest level open.
    std::vector<std::string> levels;
    for (int i = 1;; ++i) {
        const std::string name = fmt::format("Level{}Button", i);
        if (_widgets.find(name) == _widgets.end()) break;
        if (Touchable(name) && !Shown(name + "Lock")) levels.push_back(name);
    }
    // With five levels open the newest is taken in 0.7 + 0.3 / 5 = 76 % of draws. A draw made
    // during the tap gap has no effect; the one made when the gap is over counts.
    if (!levels.empty()) {
        // Mostly the newest level open, sometimes an old one again.
        const size_t pick =
            Chance(0.7) ? levels.size() - 1 : static_cast<size_t>(Pick(static_cast<int>(levels.size())));
        return Tap(levels[pick]);
    }
    return false;
}

void Autoplay::BeginLevel() {
    ReleaseEverything();
    _level = Level{};
    _level.underway = true;
    _level.startedAt = _clock;
    const DataControllerSO* data = FindPlayerData(*_world);
    // The stored level counts from 0 and the printed one from 1; 0 is printed when there is no
    // player data.
    _level.number = data ? data->selectedLevel + 1 : 0;
    _level.loseOnPurpose = Chance(0.1);
    // The earliest pause, at 1 s, lies beyond the longest tap gap of 0.9 s, so the tap that began
    // the level cannot hold it up.
    _level.pauseAt = Chance(0.25) ? Uniform(1.0, 8.0) : -1.0;
    _level.useScissor = Chance(0.2);
}

// A fight comes before all else, even a drag under way. Outside one, the order is pause, giving
// up, asking for the scissor, cutting with it, and last steering towards the nearest enemy string.
void Autoplay::Fly() {
    const double seconds = _clock - _level.startedAt;
    const bool fight = Shown("PeechaProgress");
    if (fight) {
        SetStick({0.f, 0.f});
        if (!_level.fighting) {
            _level.fighting = true;
            // Steering may have left a length button held, and Hold would ignore the fight's own
            // choice until it is let go.
            LetGo();
            _level.lengthButton = Chance(0.5) ? "ReleaseButton" : "PullButton";
        }
        // The first fight of a level meant to be lost is left alone: the bar runs out.
        if (!(_level.loseOnPurpose && !_level.fought)) Hold(_level.lengthButton);
        return;
    }
    if (_level.fighting) {
        _level.fighting = false;
        _level.fought = true;
        _level.lastFightAt = seconds;
        LetGo();
    }
    // A level already under way when the autoplayer came to it (or one a Home that went nowhere left
    // running) is played from here on.
    if (!_level.underway) {
        if (Shown("GameEndTitleImage")) return;  // over already, its panel on the way
        BeginLevel();
    }
    if (_drag) return;

    if (_level.pauseAt >= 0.0 && seconds >= _level.pauseAt && Touchable("PauseButton")) {
        _level.pauseAt = -1.0;
        ReleaseEverything();
        Tap("PauseButton");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    std::vector<EnemyString> strings;
    std::vector<ScreenString> onScreen;
    FindEnemyStrings(*_world, *camera, strings, onScreen);

    // With the last fight over at 30 s, this turns true just past 75 s. With no fight yet,
    // lastFightAt is 0 and the limit is 45 s into the level.
    const bool outOfReach = seconds - _level.lastFightAt > kGiveUpSeconds;
    if (outOfReach && !Touchable("ScissorButton") && !Shown("Scissor") && Touchable("PauseButton")) {
        // Read by ThinkGameplay once the pause panel is up, where it forces the restart.
        _level.givingUp = true;
        ReleaseEverything();
        Tap("PauseButton");
        return;
    }
    if ((_level.useScissor || outOfReach) && !_level.scissorAsked && seconds > 2.0 &&
        Touchable("ScissorButton")) {
        // Limits the request to once a level, whatever comes of it.
        _level.scissorAsked = true;
        ReleaseEverything();
        Tap("ScissorButton");
        return;
    }
    if (Shown("Scissor") && !strings.empty()) {
        // Across the nearest string, from one side of it to the other, at the middle of its height.
        if (const engine::GameObject* object = engine::ui::FindWidgetByPath("Scissor")) {
            const engine::Vector2 from = engine::ui::ScreenRectOf(*object).Center();
            const ScreenString& target = onScreen[*Steering::Nearest(from, onScreen)];
            const float y = (target.from.y + target.to.y) * 0.5f;
            const float x = Steering::XAtHeight(target, y);
            SetStick({0.f, 0.f});
            // The points lie 160 pixels either side of the string, so the second and third legs
            // each cross it over 320 pixels.
            StartDrag(from, {{x + 160.f, y}, {x - 160.f, y}, {x + 160.f, y}});
            return;
        }
    }

    const engine::GameObject* pivot = engine::ui::FindWidgetByPath("PlayerPivot");
    const auto* own = pivot ? pivot->GetComponent<engine::LineRenderer>() : nullptr;
    if (!own || strings.empty()) {
        ReleaseEverything();
        return;
    }
    const engine::Vector3 hand = own->GetPosition(0);
    const engine::Vector3 end = own->GetPosition(1);
    const engine::Vector3 endOnScreen = camera->WorldToScreenPoint(end);
    const engine::Vector2 kite{endOnScreen.x, endOnScreen.y};
    // The index fits `strings` as well, and there is at least one entry because an empty list has
    // returned above.
    const size_t target = *Steering::Nearest(kite, onScreen);
    const float length = engine::Vector3::Distance(hand, end);
    // The meeting point is worked out in the world from the string's present length, then
    // projected, so that the stick compares two places on the screen.
    const engine::Vector3 meet = camera->WorldToScreenPoint(
        Steering::MeetingPoint(hand, strings[target].from, strings[target].to, length));
    SetStick(Steering::Stick(kite, {meet.x, meet.y}, _level.heading));

    // A player sees how far off the enemy kite flies: the string is let out to reach it, or reeled in
    // when it has gone past.
    const Steering::Reach reach = Steering::ReachOf(hand, strings[target].from, strings[target].to);
    const int change = Steering::LengthChange(length, reach);
    const char* button = change > 0 ? "ReleaseButton" : change < 0 ? "PullButton" : nullptr;
    // When the wanted button changes or none is wanted, the finger comes up first, as Hold does
    // nothing while one is down.
    if (_holding && button != _level.lengthButton) LetGo();
    _level.lengthButton = button;
    if (button) Hold(button);
}

// Restarted and left levels count towards the target as much as won and lost ones. The line is
// printed before _level is cleared because it needs the number and the start time.
void Autoplay::Report(Result result) {
    ReleaseEverything();
    ++_played;
    _lastProgressAt = _clock;
    Say(fmt::format("autoplay: level {} {} in {:.1f} s ({} of {})", _level.number,
                    ResultText(static_cast<int>(result)), _clock - _level.startedAt, _played,
                    _options.levels));
    _level = Level{};
    if (_options.soak) _soak.AfterLevel(_played, ResidentBytes());
    if (_played >= _options.levels) _finished = true;
}

int Autoplay::Finish() {
    ReleaseEverything();
    if (_stuck) return kStuckStatus;
    // A soak failure also stops a run early, so it is excepted here to reach its own exit status
    // below.
    if (_played < _options.levels && !_soakFailed) {
        Say(fmt::format("autoplay: stopped after {} of {} levels", _played, _options.levels));
        return kStuckStatus;
    }
    if (!_options.soak) return 0;
    if (_soakFailed) {
        Say(fmt::format("soak: failed after {} levels", _played));
        return kSoakFailedStatus;
    }
    Say("soak: " + _soak.MemorySummary());
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed blocks back to catch late uses, so resident memory climbs
    // by design; only the counts say something in such a build.
    Say("soak: resident memory not judged: the address sanitizer keeps freed memory");
#else
    // Memory is judged only after all levels are played, from the samples Report handed over after
    // each one.
    if (const auto failure = _soak.MemoryFailure()) {
        Say("soak: failed: " + *failure);
        return kSoakFailedStatus;
    }
#endif
    Say(fmt::format("soak: passed: {} levels, {} settled screens back to their first counts", _played,
                    _soak.screensChecked()));
    return 0;
}

}  // namespace kitefight
