#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/audio/PoolSO.h"

namespace kitefight {

// A pool of components. Free members wait deactivated under the pool's root object; a request
// activates its member (which stays under the root). The root is made on first use, named after
// the pool, under the transform given to SetParent.
//
// Destroying the root (for example with the scene it lives in) destroys every member under it; the
// pool then forgets its free members and its root, and a later Prewarm fills it anew.
template <class T>
class ComponentPoolSO : public PoolSO<T> {
    using Base = PoolSO<T>;

public:
    ~ComponentPoolSO() override { LetGoOfRoot(); }

    T* Request() override {
        T* member = Base::Request();
        if (member) member->gameObject().SetActive(true);
        return member;
    }
    using Base::Request;

    void Return(T* member) override {
        if (!member) return;
        Park(*member);
        Base::Return(member);
    }
    using Base::Return;

    void OnDisable() override {
        Base::OnDisable();
        if (_poolRoot) {
            engine::GameObject& root = _poolRoot->gameObject();
            LetGoOfRoot();
            engine::Destroy(root);
        }
    }

    // The pool's root, made now if there is none.
    engine::Transform& PoolRoot() {
        if (!_poolRoot) {
            engine::Scene* scene =
                _parent ? _parent->gameObject().scene() : engine::World::Current().scenes().GetActiveScene();
            engine::GameObject& root = scene->CreateObject(this->name());
            root.AddComponent<RootGuard>().pool = this;
            _poolRoot = &root.transform();
            if (_parent) _poolRoot->SetParent(_parent, false);
        }
        return *_poolRoot;
    }

    void SetParent(engine::Transform* t) {
        _parent = t;
        PoolRoot().SetParent(_parent, false);
    }

protected:
    T* Create() override {
        T* member = Base::Create();
        if (member) Park(*member);
        return member;
    }

private:
    // Tells the pool when its root goes away.
    struct RootGuard : engine::Component {
        ComponentPoolSO* pool = nullptr;
        ~RootGuard() override {
            if (pool) pool->RootDestroyed();
        }
    };

    void Park(T& member) {
        member.transform().SetParent(&PoolRoot(), false);
        member.gameObject().SetActive(false);
    }

    void RootDestroyed() {
        _poolRoot = nullptr;
        this->Available.clear();
        this->HasBeenPrewarmed = false;
    }

    void LetGoOfRoot() {
        if (!_poolRoot) return;
        if (auto* guard = _poolRoot->gameObject().template GetComponent<RootGuard>()) guard->pool = nullptr;
        _poolRoot = nullptr;
    }

    engine::Transform* _poolRoot = nullptr;
    engine::Transform* _parent = nullptr;
};

}  // namespace kitefight
