#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/core/DataControllerSO.h"
#include "game/core/KiteSO.h"
#include "game/core/SerializableDataAsset.h"

namespace kitefight {
namespace {

using IdList = std::vector<std::string>;

TEST(DataControllerSOTest, FreshAssetHoldsTheConstructionDefaults) {
    DataControllerSO data;
    EXPECT_EQ(data.selectedKite, nullptr);
    EXPECT_EQ(data.selectedEnvironment, nullptr);
    EXPECT_EQ(data.selectedReelColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(data.selectedLevel, 0);
    EXPECT_FALSE(data.isRewardedAdLoaded);
    EXPECT_TRUE(data.showTutorial);
    EXPECT_FALSE(data.isDataLoaded);
    EXPECT_FALSE(data.isMusicPlaying);
    EXPECT_TRUE(data.UnlockedKiteIds().empty());
    EXPECT_TRUE(data.UnlockedReelIds().empty());
    EXPECT_TRUE(data.UnlockedEnvironmentIds().empty());
    EXPECT_EQ(data.MusicVolume(), 0.f);
    EXPECT_EQ(data.SfxVolume(), 0.f);
    EXPECT_FALSE(data.HasPrivacyPolicyConsent());
    EXPECT_EQ(data.UnlockedLevels(), 0);
}

TEST(DataControllerSOTest, ListsAreTheLiveObjects) {
    DataControllerSO data;
    data.UnlockedKiteIds().push_back("k1");
    data.UnlockedReelIds().push_back("r1");
    data.UnlockedEnvironmentIds().push_back("e1");
    EXPECT_EQ(*data.SharedUnlockedKiteIds(), IdList{"k1"});
    EXPECT_EQ(*data.SharedUnlockedReelIds(), IdList{"r1"});
    EXPECT_EQ(*data.SharedUnlockedEnvironmentIds(), IdList{"e1"});
    EXPECT_NE(data.SharedUnlockedKiteIds(), data.SharedUnlockedReelIds()) << "three distinct lists";
}

TEST(DataControllerSOTest, SettersChangeOnlyTheirOwnFields) {
    DataControllerSO data;
    data.SaveAudioSettings(0.25f, 0.75f);
    data.SetUnlockedLevels(4);
    data.SetPrivacyPolicyConsentStatus(true);
    EXPECT_EQ(data.MusicVolume(), 0.25f);
    EXPECT_EQ(data.SfxVolume(), 0.75f);
    EXPECT_EQ(data.UnlockedLevels(), 4);
    EXPECT_TRUE(data.HasPrivacyPolicyConsent());
    EXPECT_FALSE(data.isDataLoaded);
    EXPECT_TRUE(data.showTutorial);
}

// Shaped like the save record: the fields the asset copies, lists as shared lists.
struct Record {
    std::shared_ptr<IdList> _unlockedKiteIds;
    std::shared_ptr<IdList> _unlockedReelIds;
    std::shared_ptr<IdList> _unlockedEnvironmentIds;
    int32_t _unlockedLevels = 0;
    float _musicVolume = 0.f;
    float _sfxVolume = 0.f;
    bool _hasPrivacyPolicyConsent = false;
    bool showTutorial = false;
};

TEST(DataControllerSOTest, LoadSavedSettingsCopiesTheRecordAndSharesItsLists) {
    Record record;
    record._unlockedKiteIds = std::make_shared<IdList>(IdList{"k1"});
    record._unlockedReelIds = std::make_shared<IdList>();
    record._unlockedLevels = 3;
    record._musicVolume = 0.5f;
    record._sfxVolume = 0.8f;
    record._hasPrivacyPolicyConsent = true;
    record.showTutorial = false;

    DataControllerSO data;
    data.UnlockedEnvironmentIds().push_back("e0");
    data.LoadSavedSettings(record);

    EXPECT_TRUE(data.isDataLoaded);
    EXPECT_EQ(data.MusicVolume(), 0.5f);
    EXPECT_EQ(data.SfxVolume(), 0.8f);
    EXPECT_EQ(data.UnlockedLevels(), 3);
    EXPECT_TRUE(data.HasPrivacyPolicyConsent());
    EXPECT_FALSE(data.showTutorial);
    EXPECT_EQ(data.UnlockedKiteIds(), IdList{"k1"});

    data.UnlockedKiteIds().push_back("k2");
    EXPECT_EQ(*record._unlockedKiteIds, (IdList{"k1", "k2"}))
        << "the record sees additions made through the asset";
    // The record never had an environment list: it takes the asset's own, and nothing is lost.
    ASSERT_NE(record._unlockedEnvironmentIds, nullptr);
    EXPECT_EQ(record._unlockedEnvironmentIds, data.SharedUnlockedEnvironmentIds());
    EXPECT_EQ(data.UnlockedEnvironmentIds(), IdList{"e0"});
    data.UnlockedEnvironmentIds().push_back("e1");
    EXPECT_EQ(*record._unlockedEnvironmentIds, (IdList{"e0", "e1"}));
}

TEST(DataControllerSOTest, ARecordWithNoListsTakesTheAssetsListsAndKeepsThem) {
    DataControllerSO data;
    data.UnlockedKiteIds().push_back("k0");
    data.UnlockedReelIds().push_back("r0");
    const auto kites = data.SharedUnlockedKiteIds();
    const auto reels = data.SharedUnlockedReelIds();
    const auto environments = data.SharedUnlockedEnvironmentIds();
    Record record;  // as read from a file that carries none of the three keys
    data.LoadSavedSettings(record);

    EXPECT_EQ(record._unlockedKiteIds, kites);
    EXPECT_EQ(record._unlockedReelIds, reels);
    EXPECT_EQ(record._unlockedEnvironmentIds, environments);
    EXPECT_EQ(data.SharedUnlockedKiteIds(), kites) << "the asset keeps its list object";
    EXPECT_EQ(data.UnlockedKiteIds(), IdList{"k0"});
    EXPECT_EQ(data.UnlockedReelIds(), IdList{"r0"});
    EXPECT_TRUE(data.UnlockedEnvironmentIds().empty());
}

TEST(SerializableDataAssetTest, AuthoredGuidIsKeptAndAMissingOneIsDerivedFromTheName) {
    engine::AssetRegistry registry;
    auto& authored = registry.Create<KiteSO>("Kite_Red", "0f3c9a");
    auto& unnamed = registry.Create<KiteSO>("Kite_Blue");
    EXPECT_EQ(authored.Guid(), "0f3c9a");
    EXPECT_EQ(unnamed.Guid(), SerializableDataAsset::StableGuidFor("Kite_Blue"));
    EXPECT_EQ(unnamed.Guid().size(), 32u);
    EXPECT_NE(SerializableDataAsset::StableGuidFor("Kite_Blue"),
              SerializableDataAsset::StableGuidFor("Kite_Bluf"));
}

}  // namespace
}  // namespace kitefight
