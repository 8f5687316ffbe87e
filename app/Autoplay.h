#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/SoakCheck.h"
#include "engine/math/Vector2.h"
#include "engine/ui/WidgetQuery.h"

namespace engine {
class World;
}

namespace kitefight {

// A player made of code: it plays levels through the real menus, reading only what is on screen
// (widgets by name, what is shown, the kites seen through the camera) and acting only through the
// player's input paths (pointer events, the controller's stick). It reacts to whatever screen comes
// up, so it plays from the start-up scene as well as from a developer start in a scene. Its choices
// come from its own generator: a run is the same for the same seed.
//
// It prints one line per level, "autoplay: level 3 won in 42.5 s (7 of 50)", with "won", "lost",
// "restarted" (from the pause panel) or "left" (home from the pause panel). With the soak check on,
// each screen that settles after a scene change is counted against its first visit (SoakCheck).
class Autoplay {
public:
    enum class Status { Continue, Done };
    struct Options {
        int levels = 1;
        uint32_t seed = 1;
        bool soak = false;
    };
    // The exit statuses Finish gives beyond 0 (every level played, every check passed).
    static constexpr int kStuckStatus = 3;
    static constexpr int kSoakFailedStatus = 4;
    // Without a level finished for this long (simulated seconds), the run has got stuck.
    static constexpr double kStuckSeconds = 600.0;
    // A scene change has settled when the loaded scenes stayed the same for this long.
    static constexpr double kSettleSeconds = 0.5;
    // Without a fight for this long (level seconds) no enemy is within reach: a player takes the
    // scissor when an ad offers one, or else starts the level again.
    static constexpr double kGiveUpSeconds = 45.0;

    explicit Autoplay(Options options);
    ~Autoplay();
    Autoplay(Autoplay&&) = delete;

    void Attach(engine::World& world);
    void Detach();
    // Looks at the screen and acts, before the frame of `frameSeconds` runs.
    Status BeforeFrame(double frameSeconds);
    // Says how the run ended and returns the exit status.
    int Finish();

    int levelsPlayed() const { return _played; }

private:
    enum class Result { Won, Lost, Restarted, Left };
    struct Level {
        bool underway = false;
        double startedAt = 0.0;
        int number = 0;
        bool loseOnPurpose = false;
        double pauseAt = -1.0;  // level seconds; below zero: no pause
        bool useScissor = false;
        bool scissorAsked = false;
        bool fighting = false;
        bool fought = false;
        double lastFightAt = 0.0;  // level seconds when the last fight ended (or the level began)
        bool givingUp = false;     // no enemy in reach: restart from the pause panel
        const char* lengthButton = nullptr;
        int heading = 0;
    };

    bool Chance(double p);
    double Uniform(double from, double to);
    int Pick(int count);

    std::string LoadedSignature() const;
    std::string ScreenKey() const;
    void ReadScreen();
    const engine::ui::WidgetInfo* Touchable(const std::string& name) const;
    bool Shown(const std::string& name) const;

    // Actions, as a player's finger and thumb.
    bool Tap(const std::string& name);
    void Hold(const std::string& name);
    void LetGo();
    void SetStick(engine::Vector2 value);
    void StartDrag(engine::Vector2 from, std::vector<engine::Vector2> through);
    void AdvanceDrag(double frameSeconds);
    void ReleaseEverything();

    void Think();
    bool ThinkDialogs();
    bool ThinkGameplay();
    bool ThinkMenu();
    void Fly();
    void BeginLevel();
    void Report(Result result);
    void SampleMemory();

    Options _options;
    std::mt19937 _rng;
    engine::World* _world = nullptr;
    double _clock = 0.0;  // simulated real seconds since attach
    double _settledAt = 0.0;
    double _nextTapAt = 0.0;
    double _nextThinkAt = 0.0;
    double _lastProgressAt = 0.0;
    std::string _signature;
    bool _screenChecked = false;
    bool _finished = false;
    bool _stuck = false;
    bool _soakFailed = false;
    int _played = 0;

    std::map<std::string, engine::ui::WidgetInfo> _widgets;  // by object name, this think
    std::string _menuScreen;                                 // the carousel or grid last acted on
    int _browseLeft = 0;

    bool _holding = false;
    engine::Vector2 _holdAt;
    engine::Vector2 _stick;
    struct Drag {
        std::vector<engine::Vector2> points;
        size_t next = 0;
        engine::Vector2 at;
    };
    std::optional<Drag> _drag;

    Level _level;
    SoakCheck _soak;
};

}  // namespace kitefight
