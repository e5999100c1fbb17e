// The installed master volume and the stand-in used while there is no sound manager.
#include "core/sound_volume.h"

namespace CV50 {

namespace {

class TNullSoundVolume final : public TSoundVolume {
public:
    float GetVolume(int) const override { return 0.0f; }
    void SetVolume(float) override {}
};

TSoundVolume*& SoundVolumeInstalled()
{
    static TSoundVolume* installed = nullptr;
    return installed;
}

} // namespace

TSoundVolume& TSoundVolume::Get()
{
    static TNullSoundVolume silent;
    TSoundVolume* installed = SoundVolumeInstalled();
    return installed ? *installed : silent;
}

void TSoundVolume::Install(TSoundVolume* volume)
{
    SoundVolumeInstalled() = volume;
}

} // namespace CV50
