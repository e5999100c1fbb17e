// TWindowHolder: a picture of the main menu's animated scene that carries a group of the menu's
// windows along: wherever its transform puts it, the windows follow by the whole pixels of its
// translation (scale, rotation and alpha are the picture's alone). Deleting it puts the windows
// back where they were when they were added.
#pragma once
#include "framework/cutscene.h"

#include <vector>

namespace CV50 {
class TWindow;
}

class TWindowHolder : public TCPicture {
public:
    // The picture of the section; its "parent" key is not used.
    TWindowHolder(const TIni& ini, const CV50::str& section);
    ~TWindowHolder() override;

    // Records the window (not owned) with its current position. The windows must outlive the
    // holder: the menu that owns the scene owns them.
    void AddWindow(CV50::TWindow* window);
    void UpdateTransform() override;

private:
    struct sEntry {
        CV50::TWindow* window;
        int x, y;
    };
    std::vector<sEntry> mEntries;
};
