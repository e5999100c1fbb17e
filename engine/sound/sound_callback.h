// TSoundCallBack: how the owner of a sound instance learns, on the main thread, that the
// instance moved on to its next queued sound or played to its end.
#pragma once
#include <memory>

namespace CV50 {

class TSoundInstance;

class TSoundCallBack {
public:
    TSoundCallBack() = default;
    TSoundCallBack(const TSoundCallBack&) = delete;
    TSoundCallBack& operator=(const TSoundCallBack&) = delete;
    // Makes the sound manager forget this object: no instance or queued notice refers to it.
    virtual ~TSoundCallBack();

    // playedToEnd false: the instance moved on to its next sound; true: it has been heard to
    // its end.
    virtual void OnComplete(const std::shared_ptr<TSoundInstance>& instance, bool playedToEnd) = 0;
    virtual void OnNextSound(const std::shared_ptr<TSoundInstance>& instance) { OnComplete(instance, false); }
    virtual void OnPlaybackComplete(const std::shared_ptr<TSoundInstance>& instance) { OnComplete(instance, true); }
};

} // namespace CV50
