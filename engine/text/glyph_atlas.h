// TGlyphAtlas: pictures of the glyph shapes that text draws again and again, packed into one
// texture, so that a replayed shape costs one textured quad per coverage plane instead of a
// line primitive per span (a software GL spends about a microsecond on each primitive). A
// picture holds every span's colour exactly, so the quad blends to the same pixels as the
// spans. A shape plane gets its picture on its second replay in one colour, so text whose
// colour changes every frame (a fade) never fills the texture. A full texture is replaced by a
// new one, so pictures that are no longer shown give way. Main thread, inside a frame.
#pragma once
#include "core/color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace CV50 {

class TSurfaceTexture;

class TGlyphAtlas {
public:
    // One coverage plane of a cached shape in one colour (its ramp entry 15: the colour itself).
    struct Key {
        size_t shape;
        uint32_t plane;
        uint32_t color;
        bool operator==(const Key& o) const { return shape == o.shape && plane == o.plane && color == o.color; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // A span of a picture: pixels x0 (included) to x1 (excluded) of row y, relative to the
    // shape's origin.
    struct Span {
        int x0, x1, y;
        TColor32 color;
    };
    // Where a picture lies: its box relative to the shape's origin and in the texture.
    struct Picture {
        int left, top, width, height;
        float u0, v0, u1, v1;
    };

    static constexpr unsigned kTextureSize = 1024;

    TGlyphAtlas();
    ~TGlyphAtlas();
    TGlyphAtlas(const TGlyphAtlas&) = delete;
    TGlyphAtlas& operator=(const TGlyphAtlas&) = delete;

    // The picture of a key once it is in the texture, else null.
    const Picture* Find(const Key& key) const;
    // Counts a use of a key without a picture; true when its picture should be made (from the
    // second use on, once until the next Upload).
    bool CountUse(const Key& key);
    // Queues the picture of a key for the next Upload.
    void Request(const Key& key, std::vector<Span> spans);
    // Draws the queued pictures into the texture and uploads it. When the texture is full a new
    // one starts (quads still waiting to be drawn keep the old one); what does not fit even
    // there is asked for again by its next uses.
    void Upload();
    // Forgets every picture: the shapes they showed are gone.
    void Clear();

    const std::shared_ptr<TSurfaceTexture>& GetTexture() const { return mTexture; }
    size_t GetPictureCount() const { return mPictures.size(); }

private:
    // Finds room for a picture on the shelves; false when the texture is full.
    bool Place(int width, int height, int& x, int& y);
    // Makes the texture when there is none and locks it for writing.
    bool LockTexture(TColor32*& pixels, unsigned& pitch);

    // Beyond this many counted keys the counts start again (colours that keep changing).
    static constexpr size_t kMaxCountedKeys = 65536;

    std::shared_ptr<TSurfaceTexture> mTexture;
    std::unordered_map<Key, Picture, KeyHash> mPictures;
    std::unordered_map<Key, int, KeyHash> mUses; // -1: queued
    std::vector<std::pair<Key, std::vector<Span>>> mQueued;
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
    bool mUnavailable = false; // the back end made no texture: spans stay
};

} // namespace CV50
