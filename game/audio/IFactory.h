#pragma once

namespace kitefight {

// Makes new members for a pool. The factory does not own what it makes: a component it makes
// belongs to its scene object.
template <class T>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual T* Create() = 0;
};

}  // namespace kitefight
