// The real program under an X display as a person plays it: the program laid out beside a
// resources folder of its own (the built resources linked in, a few files replaced), its frames
// read back at each frame it shows, waits in frames, controls found by what lights up under the
// pointer, and regions of frames compared with golden pictures.
#pragma once
#include "support/golden_picture.h"
#include "support/program_process.h"
#include "support/x11_window.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct Point {
    int x, y;
};
struct Rect {
    int x, y, w, h;
};
inline Rect Around(Point p, int halfWidth, int halfHeight)
{
    return {p.x - halfWidth, p.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// A region of a frame of the game's size; empty when the frame is not of that size.
Picture Crop(const Picture& frame, Rect r);
// More than a share of the region's pixels differ clearly between the two frames.
bool RegionChanged(const Picture& a, const Picture& b, Rect r, double share = 0.05);

// A control as a person finds it: its centre once the screen is at rest, and a spot of the same
// screen that no control covers, where the pointer rests so that the control shows its normal look.
struct Control {
    Point at, rest;
};

// Links the program into the folder beside "resources", which links the entries of the built
// resources but for the files given (paths below "resources", with their text): a folder on
// their way is made and its other entries linked. Gives the laid-out program's path.
std::string LayOutProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                          const std::map<std::string, std::string>& files);

class X11Scenario {
public:
    static constexpr int kGameWidth = 1024, kGameHeight = 768;
    // Bounded waits in frames the program shows: a screen coming up (its loads and start
    // scenes), a control answering (the pointer or a key handled, the next frames drawn).
    static constexpr int kScreenFrames = 1800;
    static constexpr int kAnswerFrames = 60;

    // Starts the program with the X driver, silent audio and the data home given, and waits for
    // its window; Started() tells whether it showed.
    X11Scenario(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& dataHome, const std::filesystem::path& errorFile);
    bool Started() const { return mWindow && mWindow->Found(); }
    ProgramProcess& Game() { return *mGame; }
    const X11Window& Window() const { return *mWindow; }
    const Picture& LastFrame() const { return mLastFrame; }

    // Reads the frame back at each new frame the program shows until it shows what is asked,
    // for at most the limit's frames.
    bool WaitFor(const std::function<bool(const Picture&)>& shows, int frames = kScreenFrames);
    // Lets the program show that many frames.
    void LetFramesPass(int frames);
    // The region the same in two frames in a row.
    bool WaitForRest(Rect r);
    // The control answers: at rest its spot stands still, with the pointer on it the spot
    // lights up, and at rest again it looks as before; tried until it answers or the screen
    // limit's frames have passed.
    bool WaitForControl(Control control);
    void Click(Control control) const { mWindow->Click(control.at.x, control.at.y); }
    // A click as a busy machine hands it over: the program is held still while the pointer
    // moves onto the control, presses and releases, and then reads all three at once.
    void ClickWhileHeld(Control control) const;
    // A press held while the program shows that many frames, then the release.
    void SlowClick(Control control, int frames);
    void Rest(Control control) const { mWindow->MoveTo(control.rest.x, control.rest.y); }

    // Compares the frame, once the regions stand still with the pointer at the rest spot, with
    // the golden picture <folder>/<name>.png in those regions; FRYHAVEN_UPDATE_GOLDEN writes
    // the frame as the new golden picture.
    void ExpectLooksLike(const std::filesystem::path& folder, const std::string& name, Point rest,
                         const std::vector<Rect>& regions);

private:
    std::unique_ptr<ProgramProcess> mGame;
    std::unique_ptr<X11Window> mWindow;
    Picture mLastFrame;
};

} // namespace testsupport
