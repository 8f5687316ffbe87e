#include "game/core/DataControllerSO.h"

namespace kitefight {

DataControllerSO::DataControllerSO()
    : _unlockedKiteIds(std::make_shared<IdList>()),
      _unlockedReelIds(std::make_shared<IdList>()),
      _unlockedEnvironmentIds(std::make_shared<IdList>()) {}

void DataControllerSO::SaveAudioSettings(float newMusicVolume, float newSfxVolume) {
    _musicVolume = newMusicVolume;
    _sfxVolume = newSfxVolume;
}

void DataControllerSO::ShareList(std::shared_ptr<IdList>& recordList, std::shared_ptr<IdList>& ownList) {
    // A record without the list takes the asset's own, so what the asset already holds is kept.
    if (recordList) {
        ownList = recordList;
    } else {
        recordList = ownList;
    }
}

}  // namespace kitefight
