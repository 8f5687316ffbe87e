/*
 * Checks that the player data asset's accessors, its loading from a save record and its table of
 * fields agree with one another. The unlock lists are shared objects, so the tests compare
 * identity as well as content: after a load, record and asset must hold the same list, whichever
 * of them had it. The field table is tried on an asset filled with known values, by reading each
 * field, setting the persisted ones on a second asset and probing which JSON values are accepted.
 * The last test covers how a data asset gets its guid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/KiteSO.h"
#include "game/core/SerializableDataAsset.h"

namespace kitefight {
namespace {

using IdList = std::vector<std::string>;

TEST(DataControllerSOTest, ListsAreTheLiveObjects) {
    DataControllerSO data;
    data.UnlockedKiteIds().push_back("k1");
    data.UnlockedReelIds().push_back("r1");
    data.UnlockedEnvironmentIds().push_back("e1");
    // Written through the reference and read through the shared pointer, so an accessor that
    // handed out a copy would fail here.
    EXPECT_EQ(*data.SharedUnlockedKiteIds(), IdList{"k1"});
    EXPECT_EQ(*data.SharedUnlockedReelIds(), IdList{"r1"});
    EXPECT_EQ(*data.SharedUnlockedEnvironmentIds(), IdList{"e1"});
    // Compares the pointers, not the contents.
    EXPECT_NE(data.SharedUnlockedKiteIds(), data.SharedUnlockedReelIds()) << "three distinct lists";
}

TEST(DataControllerSOTest, SettersChangeOnlyTheirOwnFields) {
    DataControllerSO data;
    // Two different volumes, so that swapping music and effects would show. The flags checked at
    // the end have no setter call here and must keep their starting values.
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
    // LoadSavedSettings reaches these by name, so they must be spelled as the asset expects. A
    // null list means the record has none, which is not the same as an empty list, and loading
    // fills such a pointer in.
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
    // The lists cover three cases: kites are present with an entry, reels present but empty, and
    // environments left null.
    record._unlockedKiteIds = std::make_shared<IdList>(IdList{"k1"});
    record._unlockedReelIds = std::make_shared<IdList>();
    record._unlockedLevels = 3;
    record._musicVolume = 0.5f;
    record._sfxVolume = 0.8f;
    record._hasPrivacyPolicyConsent = true;
    // The asset starts with true, so false here proves that the value was copied.
    record.showTutorial = false;

    DataControllerSO data;
    // Gives the asset an entry that would be lost if the record's null list replaced its own.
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
    // Pointer equality: both sides hold one list, so the entry pushed below reaches the record
    // without another load.
    EXPECT_EQ(record._unlockedEnvironmentIds, data.SharedUnlockedEnvironmentIds());
    EXPECT_EQ(data.UnlockedEnvironmentIds(), IdList{"e0"});
    data.UnlockedEnvironmentIds().push_back("e1");
    EXPECT_EQ(*record._unlockedEnvironmentIds, (IdList{"e0", "e1"}));
}

TEST(DataControllerSOTest, ARecordWithNoListsTakesTheAssetsListsAndKeepsThem) {
    DataControllerSO data;
    data.UnlockedKiteIds().push_back("k0");
    data.UnlockedReelIds().push_back("r0");
    // Keeping these pointers also keeps the original lists alive, so a replacement list could not
    // reuse an address and pass for the original.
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

using nlohmann::json;

// Every field set to a value no other field holds.
void FillDistinctly(DataControllerSO& data, engine::AssetRegistry& registry) {
    // The asset stores the addresses of these two objects, so the registry must outlive any
    // reading of its fields.
    data.selectedKite = &registry.Create<engine::Sprite>("Kite_Red");
    data.selectedEnvironment = &registry.Create<EnvironmentSO>("Env_Rooftop");
    data.selectedReelColor = {0.25f, 0.5f, 0.75f, 1.f};
    data.selectedLevel = 7;
    data.isRewardedAdLoaded = true;
    data.showTutorial = false;
    data.isDataLoaded = true;
    data.isMusicPlaying = true;
    // Assigning through the reference replaces the contents and leaves the list object in place.
    // Lengths of 1, 2 and 3 help to tell the lists apart.
    data.UnlockedKiteIds() = {"k1"};
    data.UnlockedReelIds() = {"r1", "r2"};
    data.UnlockedEnvironmentIds() = {"e1", "e2", "e3"};
    data.SaveAudioSettings(0.25f, 0.75f);
    data.SetPrivacyPolicyConsentStatus(true);
    data.SetUnlockedLevels(4);
}

TEST(DataControllerSOFieldsTest, EveryFieldIsListedOnceAndReadsItsOwnValue) {
    engine::AssetRegistry registry;
    DataControllerSO data;
    FillDistinctly(data, registry);
    json read = json::object();
    for (const auto& field : DataControllerSO::Fields()) {
        // Has to come before the assignment, which would silently overwrite the first value of a
        // repeated name.
        EXPECT_FALSE(read.contains(field.name)) << field.name << " is listed twice";
        read[field.name] = field.get(data);
        EXPECT_TRUE(field.Accepts(read[field.name])) << field.name << " reads a value of another type";
        // Compares addresses, so Fields and FindField must both refer to the same stored table and
        // not to copies of it.
        EXPECT_EQ(DataControllerSO::FindField(field.name), &field);
    }
    // Whole objects are compared, so a field missing from the table fails as surely as a wrong
    // value. A field added to the table needs a value in FillDistinctly and an entry here. Asset
    // references read as names, and the fractions are exact in binary, so turning a float into
    // JSON does not shift them.
    EXPECT_EQ(read, json::parse(R"({"selectedKite": "Kite_Red", "selectedEnvironment": "Env_Rooftop",
        "selectedReelColor": [0.25, 0.5, 0.75, 1.0], "selectedLevel": 7, "isRewardedAdLoaded": true,
        "showTutorial": false, "isDataLoaded": true, "isMusicPlaying": true, "_unlockedKiteIds": ["k1"],
        "_unlockedReelIds": ["r1", "r2"], "_unlockedEnvironmentIds": ["e1", "e2", "e3"], "_musicVolume": 0.25,
        "_sfxVolume": 0.75, "_hasPrivacyPolicyConsent": true, "_unlockedLevels": 4})"));
    // The lookup needs the exact name, leading underscore included.
    EXPECT_EQ(DataControllerSO::FindField("unlockedLevels"), nullptr);
}

TEST(DataControllerSOFieldsTest, PersistedFieldsAreSetFromTheirJsonFormIntoTheLiveLists) {
    engine::AssetRegistry registry;
    DataControllerSO source;
    FillDistinctly(source, registry);
    DataControllerSO data;
    const auto kites = data.SharedUnlockedKiteIds();
    std::set<std::string> settable;
    for (const auto& field : DataControllerSO::Fields()) {
        // A field without a setter can be read but not written through the table, which is how
        // run-time state stays out of this path.
        if (!field.set) continue;
        settable.insert(field.name);
        field.set(data, field.get(source));
        EXPECT_EQ(field.get(data), field.get(source)) << field.name;
    }
    // The fields a save record holds, as LoadSavedSettings copies them.
    EXPECT_EQ(settable,
              (std::set<std::string>{"_musicVolume", "_sfxVolume", "_unlockedKiteIds", "_unlockedReelIds",
                                     "_unlockedEnvironmentIds", "_unlockedLevels", "showTutorial",
                                     "_hasPrivacyPolicyConsent"}));
    // The setter must fill the existing list, since a record that shares it would otherwise be cut
    // off from later changes.
    EXPECT_EQ(data.SharedUnlockedKiteIds(), kites) << "the list object stays the asset's own";
    // The source has true here, so a copied value would show.
    EXPECT_FALSE(data.isDataLoaded) << "run-time state is not touched";
}

TEST(DataControllerSOFieldsTest, AcceptsOnlyValuesOfTheFieldsType) {
    // Values are JSON text, so the quoted 3 is a string and is refused for a number. 2.5 is not
    // whole, and 4294967296 is 2 to the power 32, too large for a 32-bit level. 1e39 fits a double
    // but exceeds the largest float, about 3.4e38. An asset reference may be null, a colour needs
    // all four channels, and the number 1 does not pass for true.
    const struct {
        const char* field;
        const char* value;
        bool accepted;
    } cases[] = {
        {"_unlockedLevels", "3", true},
        {"_unlockedLevels", "\"3\"", false},
        {"_unlockedLevels", "2.5", false},
        {"_unlockedLevels", "4294967296", false},
        {"_musicVolume", "0.5", true},
        {"_musicVolume", "1e39", false},
        {"selectedKite", "null", true},
        {"selectedKite", "5", false},
        {"selectedReelColor", "[1, 0, 0, 1]", true},
        {"selectedReelColor", "[1, 0, 0]", false},
        {"_unlockedKiteIds", "[\"k1\"]", true},
        {"_unlockedKiteIds", "[1]", false},
        {"showTutorial", "true", true},
        {"showTutorial", "1", false},
    };
    for (const auto& c : cases) {
        const auto* field = DataControllerSO::FindField(c.field);
        // Ends the test before an unknown name leads to a null dereference on the next line.
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->Accepts(json::parse(c.value)), c.accepted) << c.field << " = " << c.value;
    }
}

TEST(SerializableDataAssetTest, AuthoredGuidIsKeptAndAMissingOneIsDerivedFromTheName) {
    engine::AssetRegistry registry;
    auto& authored = registry.Create<KiteSO>("Kite_Red", "0f3c9a");
    auto& unnamed = registry.Create<KiteSO>("Kite_Blue");
    EXPECT_EQ(authored.Guid(), "0f3c9a");
    // The derived guid depends on the name passed in, so renaming an asset that has no authored
    // guid gives it a different one.
    EXPECT_EQ(unnamed.Guid(), SerializableDataAsset::StableGuidFor("Kite_Blue"));
    EXPECT_EQ(unnamed.Guid().size(), 32u);
    // The names differ only in their last letter, so even the smallest change has to reach the
    // result.
    EXPECT_NE(SerializableDataAsset::StableGuidFor("Kite_Blue"),
              SerializableDataAsset::StableGuidFor("Kite_Bluf"));
}

}  // namespace
}  // namespace kitefight
