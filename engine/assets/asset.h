// TAsset: the base of everything the engine loads from files and shares (textures, animated
// textures, sounds, compiled scripts, model containers). Assets are shared through
// std::shared_ptr, carry a load state set by the loader, and know their class identity.
// Also the helpers that edit the option list after "?" in an asset name.
#pragma once
#include "core/class_id.h"
#include "core/str.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

namespace CV50 {

class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    enum ELoadState : int32_t { kNotLoaded = 0, kLoaded = 1, kFailed = 2 };

    TAsset() = default;
    TAsset(const TAsset&) = delete;
    TAsset& operator=(const TAsset&) = delete;
    virtual ~TAsset() = default;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TAsset"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual bool _IsKindOf(TClassId id) const { return IsKindOf(id); }

    // Free what can be rebuilt / rebuild it; both empty here.
    virtual void Release() {}
    virtual void Restore() {}
    // Does the actual loading; true on success.
    virtual bool Process() { return false; }
    // The part of Process that needs no GL (decoding a file), which the loader thread runs
    // ahead of Process for the assets next in line while the GL lock is busy. True when it did:
    // what is left of Process is then a short upload, made in one hold of the GL lock together
    // with the uploads of other prepared assets. Process does all the work when nothing ran.
    virtual bool Prepare() { return false; }
    // The memory the prepared work holds until Process.
    virtual size_t GetPreparedBytes() const { return 0; }
    // Frees what Prepare holds when Process will not run for it (the state was settled
    // meanwhile); a later load prepares anew.
    virtual void DropPrepared() {}

    int32_t GetLoadState() const { return mLoadState.load(std::memory_order_acquire); }
    void SetLoadState(int32_t state) { mLoadState.store(state, std::memory_order_release); }

    // Marks the asset not loaded and hands it to the asset manager's loader; with now set the
    // call waits until the loader has processed it.
    void QueueToLoad(bool now);
    void InternalLoadNow() { QueueToLoad(true); }

    // The asset as a T, or empty when it is of another kind or not held by a shared pointer.
    template <class T>
    std::shared_ptr<T> GetCast()
    {
        if (!IsKindOf(T::ClassId()))
            return {};
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

    // The name up to its first "?".
    static str BaseName(const str& name);
    // The base name followed by the sorted union (or difference) of the name's option words
    // and the words of "?" + flags.
    static str AddFlags(const str& name, const str& flags);
    static str RemoveFlags(const str& name, const str& flags);

private:
    // Written by the loader thread, read by everyone.
    std::atomic<int32_t> mLoadState{kNotLoaded};
};

// Inserts every option word of the name (the pieces after the first "?", split at "," and "?",
// empty pieces included) into the set; a name without "?" adds nothing.
void CollectFlags(const str& name, std::set<str>& flags);
// "" for an empty set, otherwise "?" followed by the words in ascending order joined with ",".
str ConcatFlags(const std::set<str>& flags);

} // namespace CV50
