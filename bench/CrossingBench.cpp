#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/WidgetQuery.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"

// Does what looks like a crossing start a fight? The player's string is swept over every level and
// many placements: left and right at a range of pitches, up and down at a range of yaws, at a range
// of string lengths, at the game's own swing speed. In every frame both strings are projected with
// the scene's camera; where they cross on the screen (or the player's string passed over the enemy
// string since the last frame) and the player's string is long enough to reach the enemy string
// along its direction, a kite fight should start within 0.2 seconds. Fights are found with the
// game's own rule: a cast along the string, and along the strings passed since the last frame,
// against the enemy strings' boxes.
namespace {

using engine::Vector2;
using engine::Vector3;
using kitefight::EnemyKiteString;
using kitefight::PlayerKiteManager;
using kitefight::PlayerKiteString;

constexpr float kFrame = 1.f / 60.f;
constexpr int kFightWindowFrames = 12;  // 0.2 s
constexpr int kSeeds = 20;
constexpr float kScreenW = 1920.f;
constexpr float kScreenH = 1080.f;
// Strings whose drawn lines come this close on the screen overlap: the player sees them touch.
constexpr float kTouchPixels = 1.5f;

struct Segment2 {
    Vector2 a, b;
};

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

bool Intersect(const Segment2& p, const Segment2& q, Vector2& at) {
    const Vector2 r = p.b - p.a;
    const Vector2 s = q.b - q.a;
    const float den = Cross(r, s);
    if (std::fabs(den) < 1e-9f) return false;
    const float t = Cross(q.a - p.a, s) / den;
    const float u = Cross(q.a - p.a, r) / den;
    if (t < 0.f || t > 1.f || u < 0.f || u > 1.f) return false;
    at = p.a + r * t;
    return true;
}

Vector2 ClosestOnSegment(Vector2 point, const Segment2& s) {
    const Vector2 d = s.b - s.a;
    const float lengthSq = d.x * d.x + d.y * d.y;
    const float t = lengthSq > 0.f
                        ? std::clamp(((point - s.a).x * d.x + (point - s.a).y * d.y) / lengthSq, 0.f, 1.f)
                        : 0.f;
    return s.a + d * t;
}

bool OnScreen(Vector2 p) { return p.x >= 0.f && p.x <= kScreenW && p.y >= 0.f && p.y <= kScreenH; }

// The closest on-screen meeting of two drawn strings: where they cross, or where an end of one comes
// within the touch distance of the other.
bool Touch(const Segment2& p, const Segment2& q, Vector2& at) {
    if (Intersect(p, q, at)) return OnScreen(at);
    float best = kTouchPixels;
    bool found = false;
    auto consider = [&](Vector2 end, const Segment2& other) {
        if (!OnScreen(end)) return;
        const Vector2 near = ClosestOnSegment(end, other);
        const float d = (near - end).Magnitude();
        if (d <= best) {
            best = d;
            at = (near + end) * 0.5f;
            found = true;
        }
    };
    consider(p.a, q);
    consider(p.b, q);
    consider(q.a, p);
    consider(q.b, p);
    return found;
}

// A world segment clipped to the camera's near plane and projected; false when it is all behind.
bool Project(const engine::Camera& camera, Vector3 a, Vector3 b, Segment2& out) {
    const float nearZ = camera.nearClipPlane + 0.01f;
    const float za = camera.WorldToViewPoint(a).z;
    const float zb = camera.WorldToViewPoint(b).z;
    if (za < nearZ && zb < nearZ) return false;
    if (za < nearZ) a = Vector3::Lerp(a, b, (nearZ - za) / (zb - za));
    if (zb < nearZ) b = Vector3::Lerp(b, a, (nearZ - zb) / (za - zb));
    const Vector3 sa = camera.WorldToScreenPoint(a);
    const Vector3 sb = camera.WorldToScreenPoint(b);
    out = {{sa.x, sa.y}, {sb.x, sb.y}};
    return true;
}

// How far along the player's string direction its closest approach to the enemy string lies: the
// string length needed to reach it.
float LengthToReach(Vector3 hand, Vector3 direction, Vector3 a, Vector3 b) {
    const Vector3 e = b - a;
    const Vector3 w = hand - a;
    const float dd = Vector3::Dot(direction, direction);
    const float de = Vector3::Dot(direction, e);
    const float ee = Vector3::Dot(e, e);
    const float dw = Vector3::Dot(direction, w);
    const float ew = Vector3::Dot(e, w);
    const float den = dd * ee - de * de;
    float u = den > 1e-9f ? std::clamp((dd * ew - de * dw) / den, 0.f, 1.f) : 0.f;  // along the enemy
    float s = (Vector3::Dot(direction, a + e * u - hand)) / dd;
    if (s < 0.f) s = 0.f;
    // With the player's line clamped at the hand, the enemy point may move; one refinement suffices
    // for the lengths compared here.
    u = std::clamp(Vector3::Dot(hand + direction * s - a, e) / ee, 0.f, 1.f);
    s = std::max(0.f, Vector3::Dot(direction, a + e * u - hand) / dd);
    return s * std::sqrt(dd);
}

struct Enemy {
    EnemyKiteString* string;
    Vector3 anchor, end;
};

struct Totals {
    double crossingFrames = 0;
    double falseCrossings = 0;
    double fights = 0;
    double fightsHidden = 0;  // off the screen or under a control
    double frames = 0;
    double underGround = 0;
    double kites = 0;
    double kitesInMiddleQuarter = 0;  // of the screen's width
    double kitesOffScreen = 0;
};

// The game's content, made once (pictures, sounds and templates stay in the registry for the run).
struct Game {
    engine::World world;
    engine::EngineServices services;
    Game() {
        engine::Time::Reset();
        kitefight::ContentOptions options;
        options.startScene = kitefight::scenes::Gameplay;
        options.level = 0;
        kitefight::InstallContent(world, options);
        kitefight::FindPlayerData(world)->showTutorial = false;
    }
    ~Game() { world.scenes().UnloadAll(); }
};

// The gameplay scene of one level with the enemies placed from one seed.
struct Level {
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    PlayerKiteManager* player = nullptr;
    PlayerKiteString* string = nullptr;
    engine::SpriteRenderer* kitePicture = nullptr;
    std::vector<Enemy> enemies;
    std::vector<engine::Rect> controls;

    Level(Game& game, int level, uint32_t seed) {
        game.world.scenes().UnloadAll();
        kitefight::FindPlayerData(game.world)->selectedLevel = level;
        scene = game.world.scenes().LoadSceneNow(kitefight::scenes::Gameplay);
        engine::Random::Seed(seed);
        game.world.Tick(kFrame);  // the enemies are placed
        camera = engine::Camera::main();
        engine::GameObject* pivot = scene->Find("PlayerPivot");
        player = pivot->GetComponent<PlayerKiteManager>();
        string = pivot->GetComponent<PlayerKiteString>();
        kitePicture = scene->Find("PlayerPivot/Kite/KiteVisual")->GetComponent<engine::SpriteRenderer>();
        for (const auto& root : scene->roots())
            if (auto* s = root->GetComponent<EnemyKiteString>())
                enemies.push_back({s, s->stringStartPoint->position(), s->stringEndPoint->position()});
        // The controls are hidden until play starts; their places are known all the same.
        engine::ui::FindWidgetByPath("GameplayUI")->SetActive(true);
        for (const char* name : {"Joystick", "PullButton", "ReleaseButton", "PauseButton", "KiteCounter"})
            if (engine::GameObject* control = engine::ui::FindWidgetByPath(name))
                controls.push_back(engine::ui::ScreenRectOf(*control));
    }

    bool UnderControl(Vector2 p) const {
        for (const engine::Rect& r : controls)
            if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return true;
        return false;
    }

    // The lowest point of the kite's picture and of the string.
    float LowestPoint() const {
        const engine::Sprite& sprite = *kitePicture->sprite;
        const float w = sprite.rect.width / sprite.pixelsPerUnit;
        const float h = sprite.rect.height / sprite.pixelsPerUnit;
        const engine::Transform& t = kitePicture->transform();
        float lowest = std::min(string->stringStartPoint->position().y, string->stringEndPoint->position().y);
        for (float x : {0.f, 1.f})
            for (float y : {0.f, 1.f})
                lowest = std::min(
                    lowest, t.TransformPoint({(x - sprite.pivot.x) * w, (y - sprite.pivot.y) * h, 0.f}).y);
        return lowest;
    }
};

// The game's detection step: a cast along the string, then along the strings passed since the last
// frame. Returns the enemy whose box was met first, or -1.
int DetectFight(const Level& level, Vector3 lastStart, Vector3 lastEnd, Vector3 start, Vector3 end,
                bool hasLast, Vector3& hitPoint) {
    auto cast = [&](Vector3 from, Vector3 to) -> int {
        const Vector3 along = to - from;
        const float length = along.Magnitude();
        if (length <= 0.f) return -1;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, along, hit, length, level.string->enemyStringLayer)) return -1;
        hitPoint = hit.point;
        for (size_t i = 0; i < level.enemies.size(); ++i)
            if (level.enemies[i].string->col == hit.collider) return static_cast<int>(i);
        return -1;
    };
    if (int hit = cast(start, end); hit >= 0) return hit;
    if (!hasLast) return -1;
    const float sweep = std::max(Vector3::Distance(lastEnd, end), Vector3::Distance(lastStart, start));
    const int casts = std::min(PlayerKiteString::kMaxSweepCasts,
                               static_cast<int>(std::ceil(sweep / PlayerKiteString::kSweepSpacing)));
    for (int i = 1; i < casts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(casts);
        if (int hit = cast(Vector3::Lerp(lastStart, start, t), Vector3::Lerp(lastEnd, end, t)); hit >= 0)
            return hit;
    }
    return -1;
}

// One steady swing from a start pose until the pivot stops at its limit.
void Swing(Level& level, float pitch, float yaw, float length, float pitchRate, float yawRate,
           Totals& totals) {
    PlayerKiteManager& player = *level.player;
    const float t = std::clamp((length - player.maxZPos) / (player.minZPos - player.maxZPos), 0.f, 1.f);
    const float speed =
        player.movementSpeed * (player.speedMultiplier + PlayerKiteManager::kShortStringBoost * t);
    engine::Transform& pivot = player.transform();
    player.kite->SetLocalPosition({0.f, 0.f, length});
    player.kite->SetLocalRotation(engine::Quaternion::Identity());
    for (Enemy& e : level.enemies) e.string->col->SetEnabled(true);

    struct Frame {
        std::vector<int> crossings;
        bool fight = false;
    };
    std::vector<Frame> frames;
    Vector3 lastStart, lastEnd;
    Segment2 lastImage{};
    bool hasLast = false;
    bool lastImageValid = false;
    for (;;) {
        pivot.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.f));
        const Vector3 start = level.string->stringStartPoint->position();
        const Vector3 end = level.string->stringEndPoint->position();
        Frame frame;
        totals.frames += 1;
        if (level.LowestPoint() < 0.f) totals.underGround += 1;

        Vector3 hitPoint;
        const int fought = DetectFight(level, lastStart, lastEnd, start, end, hasLast, hitPoint);
        if (fought >= 0) {
            frame.fight = true;
            totals.fights += 1;
            level.enemies[static_cast<size_t>(fought)].string->DisableCollider();  // as the fight does
            const Vector3 at = level.camera->WorldToScreenPoint(hitPoint);
            if (at.z <= 0.f || !OnScreen({at.x, at.y}) || level.UnderControl({at.x, at.y}))
                totals.fightsHidden += 1;
        }

        Segment2 image;
        const bool imageValid = Project(*level.camera, start, end, image);
        const Vector3 direction = (end - start).Normalized();
        const float stringLength = Vector3::Distance(start, end);
        for (size_t i = 0; i < level.enemies.size(); ++i) {
            const Enemy& e = level.enemies[i];
            if (!e.string->col->enabled() && static_cast<int>(i) != fought) continue;
            Segment2 enemyImage;
            if (!imageValid || !Project(*level.camera, e.anchor, e.end, enemyImage)) continue;
            Vector2 at;
            bool crossing = Touch(image, enemyImage, at);
            // Passed over since the last frame: the enemy string's image meets the band swept by ours.
            if (!crossing && lastImageValid) {
                const Segment2 edges[] = {{lastImage.b, image.b}, {lastImage.a, image.a}};
                for (const Segment2& edge : edges)
                    if (Intersect(edge, enemyImage, at) && OnScreen(at)) crossing = true;
            }
            if (!crossing) continue;
            if (stringLength < LengthToReach(start, direction, e.anchor, e.end)) continue;
            frame.crossings.push_back(static_cast<int>(i));
        }
        frames.push_back(std::move(frame));

        lastStart = start;
        lastEnd = end;
        lastImage = image;
        lastImageValid = imageValid;
        hasLast = true;
        const float nextPitch = std::clamp(pitch + pitchRate * speed * kFrame, PlayerKiteManager::kMinPitch,
                                           PlayerKiteManager::kMaxPitch);
        const float nextYaw = std::clamp(yaw + yawRate * speed * kFrame, PlayerKiteManager::kMinYaw,
                                         PlayerKiteManager::kMaxYaw);
        if (nextPitch == pitch && nextYaw == yaw) break;
        pitch = nextPitch;
        yaw = nextYaw;
    }

    for (size_t n = 0; n < frames.size(); ++n) {
        if (frames[n].crossings.empty()) continue;
        bool fightSoon = false;
        for (size_t m = n; m < frames.size() && m <= n + kFightWindowFrames; ++m)
            fightSoon |= frames[m].fight;
        totals.crossingFrames += static_cast<double>(frames[n].crossings.size());
        if (!fightSoon) totals.falseCrossings += static_cast<double>(frames[n].crossings.size());
    }
}

// Where the enemy kites show at the start: spread over the sky, or bunched in the middle.
void CountKites(const Level& level, Totals& totals) {
    for (const Enemy& e : level.enemies) {
        const Vector3 at = level.camera->WorldToScreenPoint(e.end);
        totals.kites += 1;
        if (at.z <= 0.f || !OnScreen({at.x, at.y})) totals.kitesOffScreen += 1;
        if (at.z > 0.f && std::fabs(at.x - kScreenW * 0.5f) <= kScreenW * 0.125f)
            totals.kitesInMiddleQuarter += 1;
    }
}

void SweepLevel(Level& level, Totals& totals) {
    CountKites(level, totals);
    const float minPitch = PlayerKiteManager::kMinPitch;
    const float maxPitch = PlayerKiteManager::kMaxPitch;
    const float minYaw = PlayerKiteManager::kMinYaw;
    const float maxYaw = PlayerKiteManager::kMaxYaw;
    for (float length : {20.f, 40.f, 65.f}) {
        for (int k = 0; k < 8; ++k) {  // left and right at fixed pitches
            const float pitch = minPitch + (maxPitch - minPitch) * static_cast<float>(k) / 7.f;
            Swing(level, pitch, minYaw, length, 0.f, 1.f, totals);
            Swing(level, pitch, maxYaw, length, 0.f, -1.f, totals);
        }
        for (int k = 0; k < 9; ++k) {  // up and down at fixed yaws, and on the diagonals
            const float yaw = -60.f + 120.f * static_cast<float>(k) / 8.f;
            Swing(level, maxPitch, yaw, length, -1.f, 0.f, totals);
            Swing(level, minPitch, yaw, length, 1.f, 0.f, totals);
            Swing(level, maxPitch, yaw, length, -0.7f, 0.7f, totals);
            Swing(level, minPitch, yaw, length, 0.7f, -0.7f, totals);
        }
    }
}

void BM_Crossings_AllLevels(benchmark::State& state) {
    Totals totals;
    Game game;
    for (auto _ : state) {
        totals = {};
        for (int level = 0; level < static_cast<int>(kitefight::GameplayTuningSO{}.enemiesPerLevel.size());
             ++level) {
            for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
                Level scene(game, level, seed * 7919u + static_cast<uint32_t>(level));
                SweepLevel(scene, totals);
            }
        }
    }
    auto pct = [](double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    state.counters["false_crossings_pct"] = pct(totals.falseCrossings, totals.crossingFrames);
    state.counters["crossing_frames"] = totals.crossingFrames;
    state.counters["fights"] = totals.fights;
    state.counters["fights_offscreen_or_under_controls_pct"] = pct(totals.fightsHidden, totals.fights);
    state.counters["under_ground_frames"] = totals.underGround;
    state.counters["frames"] = totals.frames;
    state.counters["kites_in_middle_quarter_pct"] = pct(totals.kitesInMiddleQuarter, totals.kites);
    state.counters["kites_offscreen_pct"] = pct(totals.kitesOffScreen, totals.kites);
}
BENCHMARK(BM_Crossings_AllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
