// The render-state enumerations an effect commits to the back end besides its blend mode:
// face culling, texture filtering and texture addressing.
#pragma once
#include <cstdint>

namespace CV50 {

// 1 no culling; 2 cull with counter-clockwise front faces; any other value cull with
// clockwise front faces. Back faces are culled.
enum ECullMode : int32_t {
    kCullNone = 1,
    kCullCCW = 2,
    kCullCW = 3,
};

// Mipmapped textures use the mipmap variant of either filter.
enum EFilteringMode : int32_t {
    kFilterNearest = 0,
    kFilterLinear = 1,
};

enum ETextureMapMode : int32_t {
    kTexMapClamp = 0,
    kTexMapWrap = 1,
    kTexMapMirror = 2,
};

} // namespace CV50
