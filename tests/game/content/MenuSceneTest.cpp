/*
 * Drives the menu scene, mostly with keys, and checks its wiring, the catalogue items behind it,
 * the fit of its texts, which control holds the focus, and a few pixels of its panels. The fixture
 * installs the content and records gameplay load requests as text in loads. Load seeds the random
 * numbers so that the rate-us invitation stays shut or opens on demand, loads the scene and runs
 * one frame. Tap and Run then move it on frame by frame, while Active and Focused report what is
 * up and which button has the keys.
 */
#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/app/AppServices.h"
#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/tables/Catalogue.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/KiteSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/ReelSO.h"
#include "game/menus/EnvironmentSelectionManager.h"
#include "game/menus/KiteSelectionManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuFocus.h"
#include "game/menus/ReelSelectionManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/LabelsAtEveryScale.h"

namespace kitefight {
namespace {

using engine::GameObject;
using engine::Key;

// A seed whose first two draws (background, then the rate-us roll) leave the invitation closed or open.
uint32_t SeedWhereInvitation(bool opens) {
    // Tries seeds from 1 upward with the menu's own InvitesRating rule, so the odds are not
    // repeated here. The draws must match in number and order what the menu draws when it starts;
    // with one more in between, the seed would no longer decide the invitation. The loop has no
    // limit and relies on both outcomes being possible. It leaves the generator advanced by two
    // draws, so the caller has to seed it again.
    for (uint32_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        engine::Random::Range(0, 4);
        if (MainMenuManager::InvitesRating(engine::Random::value()) == opens) return seed;
    }
}

// The content's menu scene, loaded with the run's assets.
class MenuSceneTest : public ::testing::Test {
protected:
    MenuSceneTest() {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        ContentOptions options;
        options.startScene = scenes::MainMenu;
        InstallContent(world, options);
        data = FindPlayerData(world);
        auto& reg = world.assets();
        reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel)
            .OnLoadingRequested.Add(this, [this](GameSceneSO* scene, bool loading, bool fade) {
                // A request becomes one line, such as "Gameplay true true level 0": the scene's
                // name, the loading and fade flags, then the level selected at that moment.
                loads.push_back(fmt::format("{} {} {} level {}", scene ? scene->sceneName : "none", loading,
                                            fade, data->selectedLevel));
            });
    }
    ~MenuSceneTest() override {
        // The channel belongs to the world, which outlives loads, so the listener that writes
        // there is removed before anything is destroyed.
        world.assets().Get<LoadEventChannelSO>(assets::LoadGameplayChannel).OnLoadingRequested.Remove(this);
        world.scenes().UnloadAll();
        engine::InputDevices::Current().Reset();
        engine::Time::Reset();
    }

    void Load(bool invitation = false) {
        engine::Random::Seed(SeedWhereInvitation(invitation));
        scene = world.scenes().LoadSceneNow(scenes::MainMenu);
        ASSERT_NE(scene, nullptr);
        Tick();
    }
    void Tick() { world.Tick(1.0 / 60.0); }
    // The small margin absorbs the rounding of the repeated addition, so Run(0.6) is 36 frames and
    // not sometimes 37.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) Tick();
    }
    void Tap(Key key) {
        // Down and up fall into the same frame, so the keyboard has to remember a press that is
        // already over when the tick reads it. In return no key is still held when the next Tap
        // comes.
        engine::InputDevices::Current().keyboard.SetKey(key, true);
        engine::InputDevices::Current().keyboard.SetKey(key, false);
        Tick();
    }

    template <typename T>
    T* Only(const std::string& name) const {
        std::vector<GameObject*> found;
        scene->FindAllNamed(name, found);
        EXPECT_EQ(found.size(), 1u) << name;
        T* component = found.empty() ? nullptr : found.front()->GetComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return component;
    }
    // Unlike Only it records no failure: a missing name and a name used twice both give null.
    GameObject* Object(const std::string& name) const {
        std::vector<GameObject*> found;
        scene->FindAllNamed(name, found);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // Counts the parents too: an object switched on under a hidden panel is not active. False is
    // also the answer for a name that is absent or not unique.
    bool Active(const std::string& name) const {
        GameObject* object = Object(name);
        return object != nullptr && object->activeInHierarchy();
    }
    // Reports the button of the topmost MenuFocus, which is how the tests see a dialog take the
    // keys from the page below and give them back.
    std::string Focused() const {
        MenuFocus* top = MenuFocus::Top();
        return top && top->focused() ? top->focused()->gameObject().name : "none";
    }
    bool InScene(const engine::Component* c) const { return c && c->gameObject().scene() == scene; }
    bool InScene(const GameObject* o) const { return o && o->scene() == scene; }

    // Visits inactive objects as well, so hidden panels are covered. The order is depth first with
    // the last child ahead of its siblings.
    template <typename F>
    void ForEachObject(F&& visit) const {
        std::vector<GameObject*> pending;
        for (const auto& root : scene->roots()) pending.push_back(root.get());
        while (!pending.empty()) {
            GameObject* object = pending.back();
            pending.pop_back();
            visit(*object);
            for (const auto& child : object->children()) pending.push_back(child.get());
        }
    }

    engine::World world;
    engine::EngineServices services;
    engine::CaptureSink log;
    DataControllerSO* data = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<std::string> loads;
};

TEST_F(MenuSceneTest, EveryManagerIsWiredToObjectsOfTheSameScene) {
    Load();
    auto* main = Only<MainMenuManager>("MainMenuPanel");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(InScene(main->exitPanel));
    EXPECT_TRUE(InScene(main->rateUsPanel));
    EXPECT_TRUE(InScene(&main->exitDialog->gameObject()));
    EXPECT_TRUE(InScene(&main->rateUsDialog->gameObject()));
    EXPECT_TRUE(InScene(main->kiteSelectionMenu));
    EXPECT_TRUE(InScene(main->bgImage));
    EXPECT_GE(main->backgrounds.size(), 3u);
    // rfind with position 0 can only match at the very start, so this is a test for the prefix.
    EXPECT_EQ(main->storeDetailsUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(main->moreGamesUrl.rfind("https://", 0), 0u);

    // The lists below are compared as pointers, in order, so this call has to hand back the items
    // the scene was built with and not make new ones.
    const Catalogue& catalogue = CreateCatalogue(world.assets());
    auto* kites = Only<KiteSelectionManager>("KiteSelectionPanel");
    ASSERT_NE(kites, nullptr);
    EXPECT_EQ(kites->kites, catalogue.kites);
    for (const engine::Component* c : std::initializer_list<const engine::Component*>{
             kites->kiteImage, kites->kiteNameText, kites->nextKiteButton, kites->previousKiteButton})
        EXPECT_TRUE(InScene(c));
    EXPECT_EQ(kites->dataController, data);
    EXPECT_EQ(kites->mainMenu, &main->gameObject());
    auto* reels = Only<ReelSelectionManager>("ReelSelectionPanel");
    ASSERT_NE(reels, nullptr);
    EXPECT_EQ(reels->reels, catalogue.reels);
    // The pages form a chain of kite, reel, environment and level with links both ways: a step
    // forward uses one direction and a step back the other, so both ends of each link are checked.
    EXPECT_EQ(kites->reelSelectionMenu, &reels->gameObject());
    EXPECT_EQ(reels->kiteSelectionMenu, &kites->gameObject());
    auto* grid = Only<EnvironmentSelectionManager>("EnvironmentSelectionPanel");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->environments, catalogue.environments);
    EXPECT_EQ(grid->envButtons.size(), catalogue.environments.size());
    EXPECT_EQ(reels->envSelectionMenu, &grid->gameObject());
    auto* levels = Only<LevelSelectionManager>("LevelSelectionPanel");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(grid->levelSelectionMenu, &levels->gameObject());
    EXPECT_EQ(grid->reelSelectionMenu, &reels->gameObject());
    EXPECT_EQ(levels->envSelectionManager, &grid->gameObject());
    EXPECT_EQ(levels->levelBtns.size(), 10u);
    EXPECT_EQ(levels->gameplayScene->sceneName, scenes::Gameplay);
    EXPECT_EQ(levels->loadGameplayChannel,
              &world.assets().Get<LoadEventChannelSO>(assets::LoadGameplayChannel));
    for (size_t i = 0; i < levels->levelBtns.size(); ++i) {
        const GameObject& button = levels->levelBtns[i]->gameObject();
        // The lock is found by its index, so the count is asserted before children()[2] is read.
        // Level1Button, for example, must have Level1ButtonLock in that place.
        ASSERT_GE(button.children().size(), 3u);
        EXPECT_EQ(button.children()[2]->name, button.name + "Lock") << "the lock marker is the third child";
    }

    // The scene starts as the code expects: only the main panel up, both dialogs hidden at scale 0.
    for (const char* hidden : {"KiteSelectionPanel", "ReelSelectionPanel", "EnvironmentSelectionPanel",
                               "LevelSelectionPanel", "ExitPanel", "RateUsPanel"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_EQ(main->exitDialog->localScale().x, 0.f);
    EXPECT_EQ(main->rateUsDialog->localScale().x, 0.f);
    EXPECT_FALSE(kites->previousKiteButton->interactable());
    EXPECT_TRUE(kites->nextKiteButton->interactable());
}

TEST_F(MenuSceneTest, EveryItemHasAStableUniqueIdentityAndAName) {
    const Catalogue& catalogue = CreateCatalogue(world.assets());
    EXPECT_GE(catalogue.kites.size(), 6u);
    EXPECT_GE(catalogue.reels.size(), 6u);
    EXPECT_GE(catalogue.environments.size(), 4u);
    // One pair of sets serves all three kinds of item, so a kite and a reel sharing a guid or a
    // name are caught as well: a set drops duplicates, and its size then falls below items.
    std::set<std::string> guids;
    std::set<std::string> names;
    size_t items = 0;
    auto add = [&](const PurchasableItemSO& item) {
        SCOPED_TRACE(item.name());
        EXPECT_EQ(item.Guid().size(), 36u);
        EXPECT_FALSE(item.displayName.empty());
        guids.insert(item.Guid());
        names.insert(item.displayName);
        ++items;
    };
    for (const KiteSO* kite : catalogue.kites) add(*kite);
    for (const ReelSO* reel : catalogue.reels) add(*reel);
    for (const EnvironmentSO* env : catalogue.environments) add(*env);
    EXPECT_EQ(guids.size(), items);
    EXPECT_EQ(names.size(), items);
    // Save files name items by these: they never change.
    EXPECT_EQ(catalogue.kites.front()->Guid(), "5f0c2a8e-1b4d-4c61-9a3e-0d2f6b7c8a11");
    // The last reel and the last environment are pinned by position. Appending a new item makes
    // that one back(), so these lines then fail although the old guid is still in the list.
    EXPECT_EQ(catalogue.reels.back()->Guid(), "29e78bf4-8d25-4256-8d9a-e5f17d9e0fee");
    EXPECT_EQ(catalogue.environments.back()->Guid(), "a16f037c-05ad-4ade-8b2c-4d79f5b7a423");

    // Every environment brings its own sky, surroundings, ground colour and cover.
    std::set<const void*> looks;
    for (const EnvironmentSO* env : catalogue.environments) {
        ASSERT_NE(env->skyboxMaterial, nullptr);
        ASSERT_NE(env->envTexture, nullptr);
        ASSERT_NE(env->cover, nullptr);
        EXPECT_EQ(env->groundColor.a, 1.f);
        looks.insert(env->skyboxMaterial);
        looks.insert(env->envTexture);
        looks.insert(env->cover);
    }
    // No look may be shared, within an environment or between two: four environments make 12
    // distinct pointers, and one texture used twice would leave 11.
    EXPECT_EQ(looks.size(), catalogue.environments.size() * 3);
    for (const ReelSO* reel : catalogue.reels) EXPECT_NE(reel->reelSprite, nullptr);
    for (const KiteSO* kite : catalogue.kites) EXPECT_NE(kite->sprite, nullptr);
}

// Every label is drawn inside its box, broken into lines where the box is too narrow, with any of the
// texts it may show (every item's name under the carousels). The frame is letterboxed, so a box has the
// same shape at every window size; where its text breaks into lines is checked at each size below.
TEST_F(MenuSceneTest, EveryTextFitsItsBox) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    Load();
    engine::sdl::SdlOffscreen offscreen(64, 64);
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    engine::sdl::SdlDrawer drawer(offscreen.renderer());
    const Catalogue& catalogue = CreateCatalogue(world.assets());

    int labels = 0;
    ForEachObject([&](GameObject& object) {
        const auto* label = object.GetComponent<engine::Text>();
        if (label == nullptr) return;
        std::vector<std::string> texts{label->text};
        if (object.name == "KiteNameText")
            for (const KiteSO* kite : catalogue.kites) texts.push_back(kite->displayName);
        if (object.name == "ReelNameText")
            for (const ReelSO* reel : catalogue.reels) texts.push_back(reel->displayName);
        const engine::Rect box = object.GetComponent<engine::RectTransform>()->rect();
        for (const std::string& text : texts) {
            SCOPED_TRACE(object.name + ": \"" + text + "\"");
            if (text.empty()) continue;
            // The text is wrapped at the box's width, cut to whole units, so a long one grows
            // downward. The height check catches too many lines, the width check a single word
            // that cannot be broken.
            const auto* drawn = drawer.text().Get(text, static_cast<int>(label->fontSize), label->bold,
                                                  static_cast<int>(box.width), label->alignment, 1);
            ASSERT_NE(drawn, nullptr);
            EXPECT_LE(drawn->width, box.width) << "wider than its box";
            EXPECT_LE(drawn->height, box.height) << "taller than its box";
            ++labels;
        }
    });
    EXPECT_GT(labels, 30);
}

TEST_F(MenuSceneTest, EveryTextKeepsItsLinesAtEveryWindowSize) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    Load();
    EXPECT_EQ(engine::testing::LabelsThatChangeWithTheWindow(scene->roots()), std::vector<std::string>{});
}

TEST_F(MenuSceneTest, TheWholePathWorksWithTheKeyboardAlone) {
    Load();
    EXPECT_EQ(Focused(), "PlayMenuButton");
    Tap(Key::Enter);
    EXPECT_TRUE(Active("KiteSelectionPanel"));
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_EQ(Focused(), "SelectKiteButton") << "the focus starts on the panel's main button";

    // Right from Select reaches Next; two kites on, Select again.
    Tap(Key::RightArrow);
    EXPECT_EQ(Focused(), "NextKiteButton");
    // Each press on Next moves one kite on, from index 0 to 2, and the focus stays on the button
    // so that Enter can be repeated.
    Tap(Key::Enter);
    Tap(Key::Enter);
    const Catalogue& catalogue = CreateCatalogue(world.assets());
    EXPECT_EQ(Only<engine::Text>("KiteNameText")->text, catalogue.kites[2]->displayName);
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "SelectKiteButton");
    Tap(Key::Enter);
    EXPECT_EQ(data->selectedKite, catalogue.kites[2]->sprite);
    EXPECT_TRUE(Active("ReelSelectionPanel"));

    // Escape goes back a step, and forward again by Enter.
    Tap(Key::Escape);
    EXPECT_TRUE(Active("KiteSelectionPanel"));
    Tap(Key::Enter);
    EXPECT_TRUE(Active("ReelSelectionPanel"));
    Tap(Key::Enter);
    // No arrow was pressed on the reel page, so the first reel is the one chosen.
    EXPECT_EQ(data->selectedReelColor.r, catalogue.reels[0]->reelColor.r);
    EXPECT_TRUE(Active("EnvironmentSelectionPanel"));
    EXPECT_EQ(Focused(), "EnvButton1");
    // The buttons stand two to a row: right leads from 1 to 2 and down from there to 4, which is
    // index 3 in the catalogue.
    Tap(Key::RightArrow);
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "EnvButton4");
    Tap(Key::Enter);
    EXPECT_EQ(data->selectedEnvironment, catalogue.environments[3]);
    EXPECT_TRUE(Active("LevelSelectionPanel"));
    EXPECT_EQ(Focused(), "Level1Button");
    Tap(Key::RightArrow);
    EXPECT_EQ(Focused(), "Level1Button") << "level 2 is locked";
    Tap(Key::Enter);
    EXPECT_EQ(loads, std::vector<std::string>{"Gameplay true true level 0"});
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "in level selection"), 1);
}

TEST_F(MenuSceneTest, EscapeOnTheMainMenuAsksWhetherToLeave) {
    Load();
    Tap(Key::Escape);
    EXPECT_TRUE(Active("ExitPanel"));
    EXPECT_EQ(Focused(), "ExitDismissButton") << "the safe answer first";
    Run(0.6);
    Tap(Key::Escape);
    Run(0.6);
    EXPECT_FALSE(Active("ExitPanel"));
    EXPECT_EQ(Focused(), "PlayMenuButton");
    // The second Escape only takes the question back; it must not count as a yes.
    EXPECT_FALSE(engine::Application::quitRequested());
}

// The sound dialogs open over whichever menu page is up; their Escape closes them and leaves the page.
struct SoundDialogCase {
    const char* name;
    const char* openButton;
    const char* panel;
};

class SoundDialogTest : public MenuSceneTest, public ::testing::WithParamInterface<SoundDialogCase> {};

TEST_P(SoundDialogTest, EscapeClosesTheDialogAndNothingUnderIt) {
    const SoundDialogCase& c = GetParam();
    Load();
    Only<engine::Button>(c.openButton)->onClick.Invoke();
    Run(0.6);
    ASSERT_TRUE(Active(c.panel));
    // On the bare main page this key opens ExitPanel, so a dialog that let it through would leave
    // that panel up behind it.
    Tap(Key::Escape);
    Run(0.6);
    EXPECT_FALSE(Active(c.panel));
    EXPECT_FALSE(Active("ExitPanel")) << "the main page heard the Escape too";
    EXPECT_TRUE(Active("MainMenuPanel"));
    EXPECT_EQ(Focused(), "PlayMenuButton");
}

// Every button of the dialog stands clear of the others, so none is drawn over another's caption.
TEST_P(SoundDialogTest, ItsButtonsDoNotOverlap) {
    const SoundDialogCase& c = GetParam();
    Load();
    Only<engine::Button>(c.openButton)->onClick.Invoke();
    Run(0.6);
    std::vector<const engine::RectTransform*> buttons;
    std::vector<GameObject*> pending{Object(c.panel)};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        if (object->GetComponent<engine::Button>() != nullptr)
            buttons.push_back(object->GetComponent<engine::RectTransform>());
        for (const auto& child : object->children()) pending.push_back(child.get());
    }
    ASSERT_GE(buttons.size(), 1u);
    // j starts after i, so each pair is compared once: four buttons make six comparisons.
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i]->GetScreenRect().Overlaps(buttons[j]->GetScreenRect()))
                << buttons[i]->gameObject().name << " and " << buttons[j]->gameObject().name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SoundDialogTest,
                         ::testing::Values(SoundDialogCase{"Jukebox", "JukeboxButton", "JukeboxPanel"},
                                           SoundDialogCase{"Sound", "MenuSoundButton", "VolumePanel"}),
                         engine::testing::CaseName{});

TEST_F(MenuSceneTest, TheRateUsInvitationTakesTheKeysWhileItIsUp) {
    Load(true);
    EXPECT_TRUE(Active("RateUsPanel"));
    // The dismissing answer has the focus, so the Enter below puts the invitation off instead of
    // accepting it.
    EXPECT_EQ(Focused(), "RateUsDismissButton");
    Run(0.6);
    Tap(Key::Enter);  // Later
    Run(0.6);
    EXPECT_FALSE(Active("RateUsPanel"));
    EXPECT_TRUE(Active("MainMenuPanel")) << "nothing else was pressed";
}

// Enter or Space on the jukebox press its focused track and nothing of the menu page under it.
struct JukeboxKeyCase {
    const char* name;
    Key key;
};

void PrintTo(const JukeboxKeyCase& c, std::ostream* os) { *os << c.name; }

class JukeboxKeysTest : public MenuSceneTest, public ::testing::WithParamInterface<JukeboxKeyCase> {};

TEST_P(JukeboxKeysTest, TheKeyStaysWithTheJukebox) {
    Load();
    Only<engine::Button>("JukeboxButton")->onClick.Invoke();
    Run(0.6);
    ASSERT_TRUE(Active("JukeboxPanel"));
    // Enter on the bare menu presses PlayMenuButton and brings up the kite page, so that page
    // staying closed is the sign that the jukebox kept the key.
    Tap(GetParam().key);
    Run(0.6);
    EXPECT_TRUE(Active("JukeboxPanel")) << "a track plays and the jukebox stays up";
    EXPECT_TRUE(Active("MainMenuPanel"));
    EXPECT_FALSE(Active("KiteSelectionPanel")) << "the menu's focused button was pressed";
}

INSTANTIATE_TEST_SUITE_P(Keys, JukeboxKeysTest,
                         ::testing::Values(JukeboxKeyCase{"Enter", Key::Enter},
                                           JukeboxKeyCase{"Space", Key::Space}),
                         engine::testing::CaseName{});

TEST_F(MenuSceneTest, TheJukeboxTracksAreChosenWithTheArrows) {
    Load();
    Only<engine::Button>("JukeboxButton")->onClick.Invoke();
    Run(0.6);
    EXPECT_EQ(Focused(), "MusicButton");
    // The focus runs down one column of five stops: MusicButton is the first, SummerBreezeButton
    // the third and the close button the fifth.
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "SummerBreezeButton");
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "JukeboxCloseButton");
    Tap(Key::Enter);
    Run(0.6);
    EXPECT_FALSE(Active("JukeboxPanel"));
    EXPECT_EQ(Focused(), "PlayMenuButton") << "the menu has the keys again";
}

TEST_F(MenuSceneTest, ProgressOpensTheLevelButtons) {
    // The number is the highest open index, counted from 0: 1 opens the first two level buttons
    // and leaves the third locked.
    data->SetUnlockedLevels(1);
    Load();
    auto* levels = Only<LevelSelectionManager>("LevelSelectionPanel");
    levels->gameObject().SetActive(true);
    Tick();
    EXPECT_TRUE(levels->levelBtns[1]->interactable());
    EXPECT_FALSE(levels->levelBtns[1]->gameObject().children()[2]->activeSelf());
    EXPECT_FALSE(levels->levelBtns[2]->interactable());
    EXPECT_TRUE(levels->levelBtns[2]->gameObject().children()[2]->activeSelf());
}

// Screenshots of every panel, checked at a few pixels: the backdrop is drawn behind the panel and the
// focused button wears its ring.
class MenuScreenshotTest : public MenuSceneTest {
protected:
    struct Pixel {
        int r, g, b;
    };
    Pixel At(const engine::sdl::SdlOffscreen& target, engine::Vector2 reference) const {
        SDL_Surface* surface = target.surface();
        // The reference point is in 1920 by 1080 units with y counted from the top. On a 1280 by
        // 720 target (960, 20) becomes column 640 and row 13, as 13.3 is cut.
        const int x = static_cast<int>(reference.x * static_cast<float>(surface->w) / 1920.f);
        const int y = static_cast<int>(reference.y * static_cast<float>(surface->h) / 1080.f);
        // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t value = 0;
        // Reads four bytes, so the surface must have 32 bits per pixel; memcpy avoids an unaligned
        // or mistyped read. SDL_GetRGB then sorts out the channel order from the surface's format.
        std::memcpy(&value, row + x * 4, 4);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return {r, g, b};
    }

    // Renders the current state off screen and samples three points: the sky, the focus ring and a
    // spot beyond it. A failed ASSERT ends only this helper, so the calling test goes on to its
    // next panel.
    void Check(const char* panel) {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(Active(panel));
        // The target has the same 16 to 9 shape as the reference frame, so no letterbox bars shift
        // the sampled points.
        engine::sdl::SdlOffscreen target(1280, 720);
        ASSERT_TRUE(target.ok()) << target.error();
        engine::FrameBuilder builder;
        engine::DrawList list;
        builder.Build(list);
        target.Draw(list);

        // The sky of the backdrop at the top, between the panel's widgets: blue to violet (the night
        // backdrop is dark, and darker under a dialog, but still blue), never the black of an empty frame.
        const Pixel sky = At(target, {960.f, 20.f});
        EXPECT_GT(sky.r + sky.g + sky.b, 10) << "backdrop drawn";
        EXPECT_GT(sky.b, sky.g) << "a sky colour";

        // The ring, in the margin just outside the focused button's left edge: bright yellow.
        MenuFocus* top = MenuFocus::Top();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->focused(), nullptr);
        const engine::Rect face = top->focused()->GetComponent<engine::RectTransform>()->GetScreenRect();
        const Pixel ring = At(target, {face.xMin() - 6.f, face.Center().y});
        // High red and green with limited blue: white would fail on blue, a dark backdrop on the
        // first two.
        EXPECT_GT(ring.r, 200) << "focus ring";
        EXPECT_GT(ring.g, 170) << "focus ring";
        EXPECT_LT(ring.b, 150) << "focus ring";
        // Beyond the ring's glow the backdrop shows again.
        const Pixel outside = At(target, {face.xMin() - 40.f, face.Center().y});
        // Fails only if all three bounds match, that is, if the same yellow still shows 40 units
        // out from the button's edge.
        EXPECT_FALSE(outside.r > 200 && outside.g > 170 && outside.b < 150) << "the ring is a ring";
    }
};

TEST_F(MenuScreenshotTest, EveryPanelShowsTheBackdropAndItsFocus) {
    Load();
    Check("MainMenuPanel");
    for (const char* panel :
         {"KiteSelectionPanel", "ReelSelectionPanel", "EnvironmentSelectionPanel", "LevelSelectionPanel"}) {
        // Enter presses the page's main button, so the names have to be listed in the order in
        // which the pages follow one another.
        Tap(Key::Enter);
        Run(3.0);  // slid in, items popped
        Check(panel);
    }
}

TEST_F(MenuScreenshotTest, TheDialogsShowTheirFocusToo) {
    Load(true);
    Run(0.6);
    Check("RateUsPanel");
    // The dialogs are closed between the checks, since the topmost one takes the keys: the first
    // Escape shuts the invitation, and only the second reaches the main page and opens ExitPanel.
    Tap(Key::Escape);
    Run(0.6);
    Tap(Key::Escape);
    Run(0.6);
    Check("ExitPanel");
    Tap(Key::Escape);
    Run(0.6);
    Only<engine::Button>("JukeboxButton")->onClick.Invoke();
    Run(0.6);
    Check("JukeboxPanel");
}

}  // namespace
}  // namespace kitefight
