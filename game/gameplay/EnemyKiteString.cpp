/*
 * Draws an enemy's string as a two-point line and lays a box collider along it.
 * SetStringStartPosition has to be called first, since it creates the collider that
 * DisableCollider uses. Afterwards Update moves only the line's kite end; the box keeps the length
 * it got at placement.
 */
#include "game/gameplay/EnemyKiteString.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/LineRenderer.h"

namespace kitefight {

void EnemyKiteString::Update() { lineRenderer->SetPosition(1, stringEndPoint->position()); }

void EnemyKiteString::SetStringStartPosition(engine::Vector3 position) {
    stringStartPoint->SetPosition(position);
    lineRenderer->SetPosition(0, stringStartPoint->position());
    lineRenderer->SetPosition(1, stringEndPoint->position());
    AddColliderToLine();
}

void EnemyKiteString::AddColliderToLine() {
    const engine::Vector3 s = stringStartPoint->position();
    const engine::Vector3 e = stringEndPoint->position();
    engine::GameObject& holder = lineRenderer->gameObject().scene()->CreateObject(kColliderName);
    col = &holder.AddComponent<engine::BoxCollider>();
    holder.transform().SetParent(&lineRenderer->transform(), true);
    // The box is long on z, which LookRotation then turns along the string. A string 55 long gets
    // a box 55 long, centred halfway between its ends.
    col->size = {kColliderThickness, kColliderThickness, engine::Vector3::Distance(s, e)};
    holder.transform().SetPosition((s + e) * 0.5f);
    holder.transform().SetRotation(engine::Quaternion::LookRotation(e - s, holder.transform().up()));
    holder.layer = engine::Layers::NameToLayer(kLayerName);
}

void EnemyKiteString::DisableCollider() { col->SetEnabled(false); }

void EnemyKiteString::PeechaLost() {
    // Disabling the component as well stops Update from following the kite.
    SetEnabled(false);
    lineRenderer->SetEnabled(false);
}

}  // namespace kitefight
