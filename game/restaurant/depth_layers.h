// TDepthLayers: how a walker of the restaurant (the heroine, the apprentice) sinks into the
// room: a table of y thresholds read from her file, each naming the layer her sprites are drawn
// on below it, and the scale by depth, full size at the front of the room (y = 585) and
// smaller further up the screen. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

class TiXmlElement;

class TDepthLayers {
public:
    struct sLayer {
        int32_t y = 0;
        int32_t layer = 0;
    };

    // The children "layer1", "layer2", ... of the element (each with "y" and "layer"), in
    // order until the next number is missing; a null element reads none.
    void Load(const TiXmlElement* element);
    // The layer of the first entry whose y is greater than y; null when none is.
    const sLayer* Find(float y) const;
    const std::vector<sLayer>& Get() const { return mLayers; }

    // The walker's scale at that y: 1 at y = 585, 0.0005 less per pixel higher up.
    static float Scale(float y);

private:
    std::vector<sLayer> mLayers;
};
