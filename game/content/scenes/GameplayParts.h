#pragma once

#include <vector>

namespace engine {
class Animator;
class AssetRegistry;
class Button;
class Camera;
class GameObject;
class LineRenderer;
class Material;
class ObjectTemplate;
class Scene;
class Slider;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace kitefight {

class ClearOfKitesPlacement;
class ReachableStringHighlight;

class Analytics;
class AudioConfigurationSO;
class AudioCueEventChannelSO;
class AudioCueSO;
class AudioPlayer;
class DataControllerSO;
class EnemyKite;
class EnemyKiteString;
class EnvironmentManager;
class GameManager;
class GameSceneSO;
class GameplayTuningSO;
class HoldButton;
class InputReader;
class KeyShortcut;
class PauseOnFocusLoss;
class LevelManager;
class LoadEventChannelSO;
class PlayerKiteManager;
class PlayerKiteString;
class TuttorialForLevel1;
class VoidEventChannelSO;

// The gameplay scene is built in parts, each by one function that returns what it made; WireGameplay
// then sets every pointer from one part to another and from the managers to the run's data assets.
// Builders give a part its looks (pictures, materials, the tuning numbers) and the pointers inside it;
// nothing is found by name. The content's scene builder and the gameplay test fixtures build with the
// same functions, so both have the same objects under the same names.

// The data assets the scene refers to. The content takes them from the run's registry
// (GameplayAssetsOf); a test makes its own and leaves out what it does not use.
struct GameplayAssets {
    const GameplayTuningSO* tuning = nullptr;
    DataControllerSO* dataController = nullptr;
    InputReader* inputReader = nullptr;

    // Looks.
    engine::Material* groundMat = nullptr;
    engine::Material* envMat = nullptr;
    engine::Material* reelMat = nullptr;
    engine::Material* enemyStringMat = nullptr;
    engine::Material* reachableStringMat = nullptr;  // an enemy string within reach glows
    std::vector<engine::Sprite*> enemyKiteSprites;   // the looks enemy kites draw from
    engine::Sprite* counterIcon = nullptr;           // beside the count of cut kites
    const engine::ObjectTemplate* enemyTemplate = nullptr;

    // Level flow.
    GameSceneSO* mainMenuScene = nullptr;
    GameSceneSO* gameplayScene = nullptr;
    LoadEventChannelSO* loadMainMenuChannel = nullptr;
    LoadEventChannelSO* loadGameplayChannel = nullptr;
    VoidEventChannelSO* saveDataEventChannel = nullptr;
    VoidEventChannelSO* PeechaWinChannel = nullptr;
    VoidEventChannelSO* PeechaLoseChannel = nullptr;
    Analytics* analytics = nullptr;

    // Sound.
    AudioConfigurationSO* musicConfig = nullptr;
    AudioConfigurationSO* sfxConfig = nullptr;
    VoidEventChannelSO* sceneReadyChannel = nullptr;
    AudioCueEventChannelSO* musicChannel = nullptr;
    AudioCueEventChannelSO* sfxChannel = nullptr;
    AudioCueSO* duringPeechaSFX = nullptr;
    AudioCueSO* peechaWonSFX = nullptr;
    AudioCueSO* peechaLostSFX = nullptr;
};

// The run's data assets, as the content creates them (InstallContent). The enemy template is made on the
// first call and kept in the registry for the run.
GameplayAssets GameplayAssetsOf(engine::AssetRegistry& registry);

// Camera, environment set-up, ground and surroundings.
struct WorldParts {
    engine::Camera* camera = nullptr;
    EnvironmentManager* environment = nullptr;
};
WorldParts BuildWorld(engine::Scene& scene, const GameplayAssets& assets);

// The scene's audio player (music on scene-ready, the fight's effects).
AudioPlayer& BuildAudioPlayer(engine::Scene& scene);

// The player's rig: the pivot the string swings about, with the hand, the kite and the string.
struct PlayerRig {
    engine::GameObject* pivot = nullptr;  // "PlayerPivot", a scene root
    engine::Transform* hand = nullptr;
    engine::GameObject* kite = nullptr;  // moved along the pivot's forward axis by the string length
    engine::SpriteRenderer* kiteRenderer = nullptr;
    engine::Animator* kiteAnimator = nullptr;  // the tug while a string button is held
    engine::Transform* stringEnd = nullptr;    // where the string ties on the kite
    engine::LineRenderer* line = nullptr;
    PlayerKiteManager* manager = nullptr;
    PlayerKiteString* string = nullptr;
    ReachableStringHighlight* reach = nullptr;  // marks the enemy strings within the string's reach
};
PlayerRig BuildPlayerRig(engine::Scene& scene, const GameplayAssets& assets);

// One enemy, built into the root of an instance of the enemy template: the root at the placement
// point, the kite above it, the string from the ground anchor ("StringStart", moved by the placement)
// to the tie on the kite ("StringEnd").
struct EnemyParts {
    EnemyKite* enemy = nullptr;
    EnemyKiteString* string = nullptr;
    engine::Transform* kite = nullptr;
    engine::Transform* stringStart = nullptr;
    engine::Transform* stringEnd = nullptr;
};
EnemyParts BuildEnemy(engine::GameObject& root, const GameplayAssets& assets);
// The enemy template: every instance is built by BuildEnemy from these assets.
engine::ObjectTemplate MakeEnemyTemplate(const GameplayAssets& assets);

// The level object: the enemy spawner and the level flow on one scene object.
struct LevelParts {
    engine::GameObject* root = nullptr;  // "GameManager", a scene root
    LevelManager* levelManager = nullptr;
    GameManager* game = nullptr;
};
LevelParts BuildLevel(engine::Scene& scene);

// The screen's canvas, a scene root that the HUD and the panels go on.
engine::GameObject& BuildGameplayCanvas(engine::Scene& scene);

// In-play controls and the fight's announcement, progress bar and hint.
struct Hud {
    engine::GameObject* gameplayUI =
        nullptr;                          // stick, string buttons, pause, counter; shown when play starts
    engine::GameObject* stick = nullptr;  // the on-screen stick
    HoldButton* pull = nullptr;
    HoldButton* release = nullptr;
    engine::Button* pause = nullptr;
    KeyShortcut* pauseKey = nullptr;  // Escape or the controller's B
    PauseOnFocusLoss* pauseOnFocusLoss = nullptr;
    engine::Text* remainingEnemiesText = nullptr;
    engine::GameObject* peechaStartImage = nullptr;
    // Where the announcement and the bar stand: the spot that hides neither kite.
    ClearOfKitesPlacement* peechaStartPlacement = nullptr;
    ClearOfKitesPlacement* progressPlacement = nullptr;
    engine::Slider* progress = nullptr;
    engine::GameObject* peechaTutorial = nullptr;
};
Hud BuildHud(engine::AssetRegistry& pictures, engine::GameObject& canvas, const GameplayAssets& assets);

// The tutorial hints, one at a time, and the first level's hand with the component that shows it.
struct Hints {
    engine::GameObject* joystick = nullptr;
    engine::GameObject* release = nullptr;
    engine::GameObject* pull = nullptr;
    engine::GameObject* last = nullptr;
    engine::GameObject* scissor = nullptr;  // stays until its OK button closes it
    engine::GameObject* hand = nullptr;
    TuttorialForLevel1* levelOneTutorial = nullptr;  // on "Tutorials", a scene root
};
Hints BuildHints(engine::AssetRegistry& pictures, engine::Scene& scene, engine::GameObject& canvas);

// The objective dialog, the pause, win and lose panels and the end-of-level title.
struct Panels {
    engine::Transform* objectiveDialog = nullptr;
    engine::Text* levelNumText = nullptr;
    engine::Text* objectiveText = nullptr;
    engine::Button* play = nullptr;

    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* pauseBox = nullptr;  // the pause panel's box, where its buttons sit
    engine::Button* resume = nullptr;
    engine::Button* pauseRestart = nullptr;
    engine::Button* pauseHome = nullptr;

    engine::GameObject* gameWinPanel = nullptr;
    engine::Text* gameWinKitesCountText = nullptr;
    engine::Button* winHome = nullptr;
    engine::Button* winRestart = nullptr;
    engine::Button* winNext = nullptr;

    engine::GameObject* gameLosePanel = nullptr;
    engine::Text* gameLoseKitesCountText = nullptr;
    engine::Button* loseHome = nullptr;
    engine::Button* loseRestart = nullptr;

    engine::GameObject* gameEndTitleImage = nullptr;
    engine::Text* gameEndTitleText = nullptr;
};
Panels BuildPanels(engine::AssetRegistry& pictures, engine::GameObject& canvas);

struct GameplayParts {
    WorldParts world;
    AudioPlayer* audioPlayer = nullptr;
    PlayerRig player;
    LevelParts level;
    Hud hud;
    Hints hints;
    Panels panels;
};

// The one place where the parts are connected. WireGameplay does all of it; a test that builds only
// some parts calls the steps for those.
void WireGameplay(const GameplayParts& parts, const GameplayAssets& assets);
void WireWorld(const WorldParts& world, const GameplayAssets& assets);
void WireAudioPlayer(AudioPlayer& audioPlayer, const GameplayAssets& assets);
// The kite manager to its rig, the fight's HUD and the sound; the string buttons to the manager.
void WirePlayer(const PlayerRig& player, const Hud& hud, AudioPlayer& audioPlayer,
                const GameplayAssets& assets);
// The spawner and the level flow to the screen; the pause, panel and dialog buttons to the level flow.
void WireLevelFlow(const LevelParts& level, const Hud& hud, const Hints& hints, const Panels& panels,
                   const GameplayAssets& assets);
void WireTutorials(const Hints& hints, const Hud& hud, const GameplayAssets& assets);

}  // namespace kitefight
