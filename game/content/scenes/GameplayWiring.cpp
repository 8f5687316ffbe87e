/*
 * Connects the finished gameplay parts by filling component fields and callbacks, so that objects
 * from separate builders can reach one another. WireGameplay runs one step per area: world, audio,
 * player, level flow and tutorials. Once wired, the hold buttons drive the player manager, the
 * panel buttons and pause sources drive the game manager, and both managers share the win and lose
 * channels. The pointers it follows are not checked, so the builders must have run first.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioPlayer.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/gameplay/ClearOfKitesPlacement.h"
#include "game/gameplay/EnvironmentManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/ReachableStringHighlight.h"
#include "game/gameplay/TuttorialForLevel1.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"
#include "game/ui/PauseOnFocusLoss.h"

namespace kitefight {

namespace {

// Turns a GameManager method into a click listener. The method pointer is copied into the listener
// because the parameter ends with this call; the game is held by reference and has to exist for as
// long as the button can be clicked.
void OnClick(engine::Button& button, GameManager& game, void (GameManager::*operation)()) {
    button.onClick.Add(&button, [&game, operation] { (game.*operation)(); });
}

}  // namespace

// No step reads a field that another step sets, so their order is free; what matters is that the
// parts are complete.
void WireGameplay(const GameplayParts& parts, const GameplayAssets& assets) {
    WireWorld(parts.world, assets);
    WireAudioPlayer(*parts.audioPlayer, assets);
    WirePlayer(parts.player, parts.hud, *parts.audioPlayer, assets);
    WireLevelFlow(parts.level, parts.hud, parts.hints, parts.panels, assets);
    WireTutorials(parts.hints, parts.hud, assets);
}

// These are the materials BuildWorld put on the backdrop strips and the ground, so whatever the
// manager changes in them appears there without a link to the renderers.
void WireWorld(const WorldParts& world, const GameplayAssets& assets) {
    EnvironmentManager& environment = *world.environment;
    environment.dataController = assets.dataController;
    environment.envMat = assets.envMat;
    environment.groundMat = assets.groundMat;
}

// Music and effects each get their own channel and configuration, which keeps the two apart.
void WireAudioPlayer(AudioPlayer& audioPlayer, const GameplayAssets& assets) {
    audioPlayer._thisSceneSO = assets.gameplayScene;
    audioPlayer._musicAudioConfig = assets.musicConfig;
    audioPlayer._sfxAudioConfig = assets.sfxConfig;
    audioPlayer._onSceneReady = assets.sceneReadyChannel;
    audioPlayer._playMusicOn = assets.musicChannel;
    audioPlayer.playSfxOn = assets.sfxChannel;
}

void WirePlayer(const PlayerRig& player, const Hud& hud, AudioPlayer& audioPlayer,
                const GameplayAssets& assets) {
    const GameplayTuningSO& tuning = *assets.tuning;
    PlayerKiteManager& manager = *player.manager;
    manager.dataController = assets.dataController;
    manager.inputReader = assets.inputReader;
    manager.kiteRenderer = player.kiteRenderer;
    // Also the material of the player's string line, so a change to it shows on the string.
    manager.reelMat = assets.reelMat;
    manager.audioPlayer = &audioPlayer;
    manager.duringPeechaSFX = assets.duringPeechaSFX;
    manager.peechaWonSFX = assets.peechaWonSFX;
    manager.peechaLostSFX = assets.peechaLostSFX;
    manager.kiteAnimator = player.kiteAnimator;
    manager.peechaTutorial = hud.peechaTutorial;
    manager.PeechaStartImage = hud.peechaStartImage;
    manager.peechaProgressSlider = hud.progress;
    // The kite object itself and not its picture child, whose offsets belong to the tug animation.
    manager.kite = &player.kite->transform();
    manager.movementSpeed = tuning.movementSpeed;
    manager.rotationSpeed = tuning.rotationSpeed;
    manager.releaseSpeed = tuning.releaseSpeed;
    manager.speedMultiplier = tuning.speedMultiplier;
    // WireLevelFlow gives the same two channel assets to the game manager, so the two managers
    // need no pointer to each other to share a win or a loss.
    manager.PeechaWinChannel = assets.PeechaWinChannel;
    manager.PeechaLoseChannel = assets.PeechaLoseChannel;

    hud.peechaStartPlacement->playerKite = &manager;
    hud.progressPlacement->playerKite = &manager;
    player.reach->playerString = player.string;
    // The same material BuildEnemy puts on enemy strings, so a string that is no longer
    // highlighted can return to its usual look.
    player.reach->plainMaterial = assets.enemyStringMat;
    player.reach->reachableMaterial = assets.reachableStringMat;

    // Both changes pass through, true on press and false on release, so letting go also ends the
    // pull. Unlike onClick, onHoldChanged takes a plain assignment: setting it again replaces this
    // handler.
    hud.pull->onHoldChanged = [&manager](bool held) { manager.SetIsGathering(held); };
    hud.release->onHoldChanged = [&manager](bool held) { manager.SetIsReleasing(held); };
}

// Covers both managers on the level object: first what the spawner needs to make enemies, then the
// interface, scenes and channels of the game manager, and last the callbacks that call into it.
void WireLevelFlow(const LevelParts& level, const Hud& hud, const Hints& hints, const Panels& panels,
                   const GameplayAssets& assets) {
    LevelManager& spawner = *level.levelManager;
    spawner.dataController = assets.dataController;
    // The registry owns the template; the spawner only points at it.
    spawner.enemyTemplate = assets.enemyTemplate;
    spawner.enemiesPerLevel = assets.tuning->enemiesPerLevel;

    GameManager& game = *level.game;
    game.dataController = assets.dataController;
    game.mainMenuScene = assets.mainMenuScene;
    game.gameplayScene = assets.gameplayScene;
    game.inputReader = assets.inputReader;
    game.gameplayUI = hud.gameplayUI;
    game.joystickTutorial = hints.joystick;
    game.releaseBtnTutorial = hints.release;
    game.pullBtnTutorial = hints.pull;
    game.TutorialForL1 = hints.last;
    // The power-up holds this same hint as its scissorTip, so two components can act on it.
    game.ScissorForL1 = hints.scissor;
    game.gameEndTitleImage = panels.gameEndTitleImage;
    game.gameEndTitleText = panels.gameEndTitleText;
    game.pausePanel = panels.pausePanel;
    game.gameWinPanel = panels.gameWinPanel;
    game.gameLosePanel = panels.gameLosePanel;
    game.gameWinKitesCountText = panels.gameWinKitesCountText;
    game.gameLoseKitesCountText = panels.gameLoseKitesCountText;
    game.objectiveDialog = panels.objectiveDialog;
    game.objectiveText = panels.objectiveText;
    game.levelNumText = panels.levelNumText;
    game.remainingEnemiesText = hud.remainingEnemiesText;
    game.loadMainMenuChannel = assets.loadMainMenuChannel;
    game.loadGameplayChannel = assets.loadGameplayChannel;
    game.saveDataEventChannel = assets.saveDataEventChannel;
    game.PeechaWinChannel = assets.PeechaWinChannel;
    game.PeechaLoseChannel = assets.PeechaLoseChannel;
    game.analytics = assets.analytics;

    // The button, the key and the loss of focus all end in the same Pause, and the scissor offer
    // adds a fourth way in BuildGameplayScene. They can follow one another, for example the key
    // and then a loss of focus.
    OnClick(*hud.pause, game, &GameManager::Pause);
    hud.pauseKey->onPressed = [&game] { game.Pause(); };
    hud.pauseOnFocusLoss->pause = [&game] { game.Pause(); };
    // Home and Restart can be reached from the pause, win and lose panels, Next from the win panel
    // alone.
    OnClick(*panels.play, game, &GameManager::StartGame);
    OnClick(*panels.resume, game, &GameManager::Resume);
    OnClick(*panels.pauseRestart, game, &GameManager::Restart);
    OnClick(*panels.pauseHome, game, &GameManager::Home);
    OnClick(*panels.winHome, game, &GameManager::Home);
    OnClick(*panels.winRestart, game, &GameManager::Restart);
    OnClick(*panels.winNext, game, &GameManager::Next);
    OnClick(*panels.loseHome, game, &GameManager::Home);
    OnClick(*panels.loseRestart, game, &GameManager::Restart);
}

// Takes the HUD besides the hints because the tutorial's hand belongs to the hints while its
// target, the stick, is part of the controls.
void WireTutorials(const Hints& hints, const Hud& hud, const GameplayAssets& assets) {
    hints.levelOneTutorial->dataController = assets.dataController;
    hints.levelOneTutorial->Imgaehand = hints.hand;
    hints.levelOneTutorial->handTarget = hud.stick;  // the hand points at the stick
}

}  // namespace kitefight
