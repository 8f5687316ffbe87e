#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace kitefight {

class EnemyKite;
class PlayerKiteManager;

// Draws the player's string from the hand to the kite and looks along it for enemy strings; the
// first one met starts a kite fight.
class PlayerKiteString : public engine::Component {
public:
    // The swept check between frames casts along in-between strings this far apart at the kite end.
    static constexpr float kSweepSpacing = 0.05f;
    static constexpr int kMaxSweepCasts = 64;

    engine::LineRenderer* lineRenderer = nullptr;
    engine::Transform* stringStartPoint = nullptr;  // the hand
    engine::Transform* stringEndPoint = nullptr;    // the kite
    int enemyStringLayer = 0;                       // layer mask
    bool isPeechaStarted = false;
    PlayerKiteManager* playerKite = nullptr;
    float rayLength = 0.f;

    void CheckForEnemyKites();
    // Starts a fight with `enemy`, as meeting its string does: detection pauses until the fight is won.
    void BeginPeecha(EnemyKite* enemy);
    void PeechaWon() { isPeechaStarted = false; }
    // The player's string was cut: it disappears and detection ends for good.
    void PeechaLost();

protected:
    void Start() override;
    void Update() override;

private:
    void DrawString();
    bool CastAlong(engine::Vector3 from, engine::Vector3 to);
    // The kite the string's end ties on to (the end's parent), or the end itself.
    engine::Vector3 KitePosition() const;

    bool _hasLastString = false;
    engine::Vector3 _lastStart{};
    engine::Vector3 _lastEnd{};
    engine::Vector3 _lastKite{};  // where the kite the string ties on to stood
};

}  // namespace kitefight
