// TSoundVolume: the master volume, as the engine core sees the sound manager. The sound manager
// implements it and installs itself while it exists; otherwise a silent stand-in answers.
#pragma once

namespace CV50 {

class TSoundVolume {
public:
    virtual ~TSoundVolume() = default;

    // The master volume for group -1 (or a group without a volume of its own), otherwise the
    // master volume times the group's volume.
    virtual float GetVolume(int group) const = 0;
    // Sets the master volume and applies it to every playing sound.
    virtual void SetVolume(float volume) = 0;

    // The installed volume; without a sound manager one that reads 0 and ignores changes.
    static TSoundVolume& Get();
    // The sound manager installs itself when it starts and passes null when it goes.
    static void Install(TSoundVolume* volume);
};

} // namespace CV50
