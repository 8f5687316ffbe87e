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
    if (!recordList) recordList = std::make_shared<IdList>();
    ownList = recordList;
}

}  // namespace kitefight
