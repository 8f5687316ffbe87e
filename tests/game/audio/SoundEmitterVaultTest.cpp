/*
 * Checks that the vault numbers its keys upwards from 0 and finds an entry only when number and
 * cue both match.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioCueSO.h"
#include "game/audio/SoundEmitterVault.h"

namespace kitefight {
namespace {

TEST(SoundEmitterVaultTest, KeysCountUpAndAreNeverReusedAfterARemove) {
    AudioCueSO cue;
    SoundEmitterVault vault;
    EXPECT_EQ(vault.Add(&cue, {}).Value, 0);
    const AudioCueKey second = vault.Add(&cue, {});
    EXPECT_EQ(second.Value, 1);
    EXPECT_TRUE(vault.Remove(second));
    EXPECT_FALSE(vault.Remove(second));
    EXPECT_EQ(vault.Add(&cue, {}).Value, 2);
    // GetKey draws from the same counter as Add, so it gives 3 after 0, 1 and 2.
    EXPECT_EQ(vault.GetKey(&cue).Value, 3);
}

TEST(SoundEmitterVaultTest, AnUnknownKeyIsNotFound) {
    AudioCueSO cue, other;
    SoundEmitterVault vault;
    const AudioCueKey key = vault.Add(&cue, {});
    // Starts as a non-null pointer that is not read through, so the nullptr check below shows that
    // a failed Get clears it.
    const SoundEmitterVault::Emitters* emitters =
        reinterpret_cast<const SoundEmitterVault::Emitters*>(&vault);
    EXPECT_FALSE(vault.Get(AudioCueKey(key.Value, &other), emitters)) << "same number, other cue";
    EXPECT_EQ(emitters, nullptr);
    EXPECT_FALSE(vault.RemoveAt(-1));
    EXPECT_TRUE(vault.Get(key, emitters));
}

}  // namespace
}  // namespace kitefight
