#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace kitefight {

// A data asset with a persistent identity: `_guid` is unique among all item assets and unchanged
// between runs and builds, because the save file refers to items by it.
class SerializableDataAsset : public engine::Asset {
public:
    SerializableDataAsset() = default;
    explicit SerializableDataAsset(std::string guid) : _guid(std::move(guid)) {}

    const std::string& Guid() const { return _guid; }

    // An asset authored without an identifier gets one derived from its (unique, stable) asset
    // name, so it is still unique and the same in every run and build.
    void OnEnable() override;

    // The identifier that OnEnable gives an asset of this name that has none.
    static std::string StableGuidFor(const std::string& assetName);

protected:
    std::string _guid;
};

}  // namespace kitefight
