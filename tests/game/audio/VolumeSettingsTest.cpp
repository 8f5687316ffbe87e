#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/audio/VolumeSettings.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "tests/game/audio/AudioRigFixture.h"

namespace kitefight {
namespace {

using testing::AudioRigFixture;

// The volume dialog beside the audio manager: the mixer follows a slider at once.
class VolumeSettingsTest : public AudioRigFixture {
protected:
    void SetUp() override {
        data = &world.assets().Create<DataControllerSO>(assets::DataController);
        AudioRigFixture::SetUp();
        data->SaveAudioSettings(0.8f, 0.6f);
        world.scenes().Register("Menu", [this](engine::Scene& s) {
            dialog = BuildVolumeDialog(s.CreateObject("Canvas"), world.assets());
        });
        world.scenes().LoadSceneNow("Menu");
        world.Tick(kFrame);
        world.assets().Get<VoidEventChannelSO>(assets::SaveDataChannel).OnEventRaised.Add(this, [this] {
            ++saves;
        });
    }
    void TearDown() override {
        world.assets().Get<VoidEventChannelSO>(assets::SaveDataChannel).OnEventRaised.Remove(this);
        AudioRigFixture::TearDown();
    }

    DataControllerSO* data = nullptr;
    VolumeDialogParts dialog;
    int saves = 0;
};

TEST_F(VolumeSettingsTest, SlidersStartAtTheStoredVolumesAndTheMixerFollowsAMove) {
    dialog.settings->Show();
    EXPECT_TRUE(dialog.panel->activeSelf());
    EXPECT_FLOAT_EQ(dialog.musicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(dialog.sfxSlider->value(), 0.6f);

    dialog.sfxSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(data->SfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(data->MusicVolume(), 0.8f);
    float decibels = 0.f;
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
    EXPECT_NEAR(decibels, -40.f, 1e-4f);
    dialog.musicSlider->SetValue(1.f);
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", decibels));
    EXPECT_NEAR(decibels, 0.f, 1e-4f);
    EXPECT_EQ(saves, 0) << "saved when the dialog closes";

    dialog.closeButton->onClick.Invoke();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(dialog.panel->activeSelf());
}

// The game may be left with the dialog still open (a phone sends it to the background): a move is
// saved once the sliders rest, one save for a whole drag, and closing saves again.
TEST_F(VolumeSettingsTest, AMoveIsSavedOnceTheSlidersRestWithTheDialogOpen) {
    dialog.settings->Show();
    for (float v : {0.7f, 0.5f, 0.3f}) {
        dialog.musicSlider->SetValue(v);
        for (int i = 0; i < 6; ++i) world.Tick(kFrame);  // a drag: 0.1 s between moves
    }
    EXPECT_EQ(saves, 0) << "the drag is still going on";
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_EQ(saves, 1);
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_EQ(saves, 1) << "nothing changed since";
    dialog.closeButton->onClick.Invoke();
    EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace kitefight
