#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/log/Log.h"
#include "game/audio/IFactory.h"

namespace kitefight {

// A pool of reusable members, as a data asset. Free members wait on a last-in-first-out stack, so
// a request takes the most recently returned one; when none is free a new one is made. There is
// no upper bound. Members are plain pointers: the pool owns none of them.
template <class T>
class PoolSO : public engine::Asset {
public:
    // The free members; the top is the back.
    std::vector<T*> Available;
    bool HasBeenPrewarmed = false;

    virtual IFactory<T>* Factory() const = 0;
    virtual void SetFactory(IFactory<T>* factory) = 0;

    // Makes `num` members ahead of use. A second prewarm, while the first holds, only warns.
    virtual void Prewarm(int num) {
        if (HasBeenPrewarmed) {
            engine::Log::Warning("Pool {} has already been prewarmed.", name());
            return;
        }
        Available.reserve(Available.size() + static_cast<size_t>(std::max(num, 0)));
        for (int i = 0; i < num; ++i)
            if (T* member = Create()) Available.push_back(member);
        HasBeenPrewarmed = true;
    }

    virtual T* Request() {
        if (!Available.empty()) {
            T* member = Available.back();
            Available.pop_back();
            return member;
        }
        return Create();
    }

    virtual std::vector<T*> Request(int num) {
        std::vector<T*> members;
        members.reserve(static_cast<size_t>(std::max(num, 0)));
        for (int i = 0; i < num; ++i) members.push_back(Request());
        return members;
    }

    // A member already free is kept once: returning it again changes nothing.
    virtual void Return(T* member) {
        if (!member || IsAvailable(member)) return;
        Available.push_back(member);
    }

    virtual void Return(const std::vector<T*>& members) {
        for (T* member : members) Return(member);
    }

    bool IsAvailable(const T* member) const {
        return std::find(Available.begin(), Available.end(), member) != Available.end();
    }

    // The asset is let go (the end of the run): forget the free members; a later Prewarm works.
    void OnDisable() override {
        Available.clear();
        HasBeenPrewarmed = false;
    }

protected:
    virtual T* Create() {
        IFactory<T>* factory = Factory();
        if (!factory) {
            engine::Log::Error("Pool {} has no factory to make a member with.", name());
            return nullptr;
        }
        return factory->Create();
    }
};

}  // namespace kitefight
