/*
 * Builds the two sides of a kite fight from the tuning values and shared assets: one player rig
 * placed straight in the scene, and enemies stamped out from a template. Both go through the same
 * helpers for the kite picture and the two-point string line. The enemy's components are joined up
 * here, while the player manager and the reach highlight are only created and get their fields
 * later, from the pointers in the returned rig.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"
#include "game/gameplay/ReachableStringHighlight.h"

namespace kitefight {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A kite's picture, scaled from the picture's own size, and the tie of its string below its centre.
engine::SpriteRenderer& KiteLook(GameObject& kite, const GameplayTuningSO& tuning, engine::Transform*& tie) {
    // The picture sits on a child of its own, so its scale never touches the kite's transform. The
    // tie is a sibling of the picture and escapes that scale, which is why kiteScale is multiplied
    // in by hand: a stringTie of -0.5 at scale 2 gives y = -1.
    GameObject& visual = kite.CreateChild("KiteVisual");
    visual.transform().SetLocalScale({tuning.kiteScale, tuning.kiteScale, tuning.kiteScale});
    auto& renderer = visual.AddComponent<engine::SpriteRenderer>();
    GameObject& end = kite.CreateChild("StringEnd");
    end.transform().SetLocalPosition({0.f, tuning.stringTie * tuning.kiteScale, 0.f});
    tie = &end.transform();
    return renderer;
}

// Both ends get one width; a caller that wants a taper changes an end after this call, as the
// player rig does.
engine::LineRenderer& StringLine(engine::LineRenderer& line, float width, engine::Material* material) {
    line.SetPositionCount(2);
    line.startWidth = line.endWidth = width;
    line.material = material;
    return line;
}

}  // namespace

PlayerRig BuildPlayerRig(engine::Scene& scene, const GameplayAssets& assets) {
    const GameplayTuningSO& tuning = *assets.tuning;
    PlayerRig rig;
    GameObject& pivot = scene.CreateObject("PlayerPivot");
    rig.pivot = &pivot;
    pivot.transform().SetPosition(tuning.pivotPosition);
    pivot.transform().SetRotation(Quaternion::Euler(tuning.startPitch, 0.f, 0.f));
    rig.hand = &pivot.CreateChild("Hand").transform();
    GameObject& kite = pivot.CreateChild("Kite");
    rig.kite = &kite;
    // The kite lies straight along the pivot's z axis, so turning the pivot swings it round the
    // hand at a constant distance. The hand gets no offset and stays at the pivot.
    kite.transform().SetLocalPosition({0.f, 0.f, tuning.startStringLength});

    rig.kiteRenderer = &KiteLook(kite, tuning, rig.stringEnd);
    rig.kiteRenderer->sortingOrder = tuning.kiteSortingOrder;
    // While a string button is held the kite tugs: a quick shake and a small bob.
    rig.kiteAnimator = &rig.kiteRenderer->gameObject().AddComponent<engine::Animator>();
    // Copied into locals so that the clip functions below hold plain numbers and no reference to
    // the tuning.
    const float roll = tuning.tugRollDegrees;
    const float rollRate = tuning.tugRollRate;
    const float bob = tuning.tugBob;
    const float bobRate = tuning.tugBobRate;
    // Swings between -roll and +roll, starting from 0 at t = 0. With roll 5 and rate 20 the first
    // peak of 5 degrees comes at t = 0.079.
    rig.kiteAnimator->clip.rotationOffset = [roll, rollRate](float t) {
        return Vector3{0.f, 0.f, roll * std::sin(t * rollRate)};
    };
    // The bob has its own rate, so it need not keep step with the roll.
    rig.kiteAnimator->clip.positionOffset = [bob, bobRate](float t) {
        return Vector3{0.f, bob * std::sin(t * bobRate), 0.f};
    };
    rig.kiteAnimator->SetEnabled(false);

    rig.manager = &pivot.AddComponent<PlayerKiteManager>();
    rig.string = &pivot.AddComponent<PlayerKiteString>();
    rig.line =
        &StringLine(pivot.AddComponent<engine::LineRenderer>(), tuning.kiteStringWidth, assets.reelMat);
    // Must follow StringLine, which has just set both widths to the kite's; from here the line
    // tapers between hand and kite.
    rig.line->startWidth = tuning.handStringWidth;
    rig.string->lineRenderer = rig.line;
    rig.string->stringStartPoint = rig.hand;
    rig.string->stringEndPoint = rig.stringEnd;
    rig.string->enemyStringLayer = engine::Layers::GetMask({EnemyKiteString::kLayerName});
    rig.reach = &pivot.AddComponent<ReachableStringHighlight>();
    return rig;
}

// Works on a root made by the caller, which the template function below supplies for an enemy. The
// kite floats above the root, and the string starts at the root itself.
EnemyParts BuildEnemy(GameObject& root, const GameplayAssets& assets) {
    const GameplayTuningSO& tuning = *assets.tuning;
    EnemyParts parts;
    parts.enemy = &root.AddComponent<EnemyKite>();
    parts.string = &root.AddComponent<EnemyKiteString>();

    GameObject& kite = root.CreateChild("Kite");
    kite.transform().SetLocalPosition({0.f, tuning.enemyKiteHeight, 0.f});
    parts.kite = &kite.transform();
    engine::SpriteRenderer& renderer = KiteLook(kite, tuning, parts.stringEnd);

    parts.stringStart = &root.CreateChild("StringStart").transform();
    GameObject& line = root.CreateChild("String");
    auto& lineRenderer =
        StringLine(line.AddComponent<engine::LineRenderer>(), tuning.stringWidth, assets.enemyStringMat);

    parts.enemy->kiteTransform = parts.kite;
    parts.enemy->kiteRenderer = &renderer;
    parts.enemy->availableKites = assets.enemyKiteSprites;
    parts.string->lineRenderer = &lineRenderer;
    parts.string->stringStartPoint = parts.stringStart;
    parts.string->stringEndPoint = parts.stringEnd;
    return parts;
}

engine::ObjectTemplate MakeEnemyTemplate(const GameplayAssets& assets) {
    // The assets are captured by value because the template outlives this call. What the struct
    // points to must live as long as the template does.
    return engine::ObjectTemplate("EnemyKite", [assets](GameObject& root) { BuildEnemy(root, assets); });
}

}  // namespace kitefight
