#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// A data asset: shared state that lives for the whole run and that components in every scene
// may reference with a plain pointer. Assets are owned by the registry.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return _name; }

    // Called once when the registry takes the asset (the asset is "loaded") and when it is
    // released at the end of the run.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class AssetRegistry;
    std::string _name;
};

// Owns every data asset of the run under a stable, unique name.
class AssetRegistry {
public:
    AssetRegistry() = default;
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    // Creates and enables an asset. A second asset with the same name is a programmer error.
    template <typename T, typename... Args>
    T& Create(std::string name, Args&&... args) {
        static_assert(std::is_base_of_v<Asset, T>);
        assert(_byName.find(name) == _byName.end() && "asset names are unique");
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        ref._name = name;
        _byName.emplace(std::move(name), asset.get());
        _order.push_back(std::move(asset));
        ref.OnEnable();
        return ref;
    }

    template <typename T>
    T* Find(std::string_view name) const {
        auto it = _byName.find(std::string(name));
        return it == _byName.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    // The asset with this name, which must exist (a missing asset is an authoring error).
    template <typename T>
    T& Get(std::string_view name) const {
        T* asset = Find<T>(name);
        assert(asset && "asset not found");
        return *asset;
    }

    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> result;
        for (const auto& asset : _order)
            if (auto* typed = dynamic_cast<T*>(asset.get())) result.push_back(typed);
        return result;
    }

    size_t size() const { return _order.size(); }
    void Clear();

private:
    std::unordered_map<std::string, Asset*> _byName;
    std::vector<std::unique_ptr<Asset>> _order;
};

}  // namespace engine
