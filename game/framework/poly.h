// Poly: a closed polygon (a hit area of a game object) with a cached bounding box and bounding
// circle, kept up to date as vertices are added or moved, or once after a batch of edits.
#pragma once
#include "core/vec.h"

#include <tinyxml.h>

#include <vector>

class Poly {
public:
    Poly();
    Poly(const Poly& other) = default;
    // Copies the vertices and the cached bounds; this polygon's bounds-valid flag stays its own.
    Poly& operator=(const Poly& other);

    // The vertex at index modulo the vertex count, so the count itself gives vertex 0. A
    // polygon without vertices gives the zero point.
    const CV50::TVec2& operator[](unsigned long index) const;
    unsigned long Count() const { return mPoints.size(); }

    // Appends a vertex; with valid bounds the box and circle widen at once.
    void AddPoint(const CV50::TVec2& point);
    // Removes every vertex and resets the bounds to "no vertex"; the flag stays.
    void Clear();
    // Edits until EndUpdate leave the bounds alone; EndUpdate recomputes them once.
    void BeginUpdate() { mBoundsValid = false; }
    void EndUpdate();
    void Translate(const CV50::TVec2& offset);
    // The element's attributes as contentNumber::Points reads them.
    void Load(const TiXmlElement* element);

    const CV50::TVec2& GetMin() const { return mMin; }
    const CV50::TVec2& GetMax() const { return mMax; }
    const CV50::TVec2& GetCentre() const { return mCentre; }
    float GetRadius() const { return mRadius; }

private:
    void ResetBounds();
    void Widen(const CV50::TVec2& point);
    void UpdateCircle();

    std::vector<CV50::TVec2> mPoints;
    bool mBoundsValid = true;
    // 100000 and -100000 mean "no vertex yet": an empty polygon's box is inverted, so nothing
    // lies inside it.
    CV50::TVec2 mMin{100000, 100000};
    CV50::TVec2 mMax{-100000, -100000};
    CV50::TVec2 mCentre;
    float mRadius = 0;
};
