// X11Scenario: frames through xwd, input through xdotool, waits through the frame report.
#include "support/x11_scenario.h"

#include "support/frame_wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace testsupport {

// Plays a program in an X11 window as a person would, and judges it by its pictures. Each wait
// takes new window frames until a condition on them holds or a number of shown frames has passed,
// so limits follow the program's pace and not the clock. The frame looked at last stays in
// mLastFrame, where the later checks find it. Comparisons are made on cropped regions; a frame of
// another size than the game's crops to an empty picture, which counts as wholly different.
Picture Crop(const Picture& frame, Rect r)
{
    Picture part;
    if (frame.width != X11Scenario::kGameWidth || frame.height != X11Scenario::kGameHeight)
        return part;
    part.width = r.w;
    part.height = r.h;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto row = frame.bgra.begin() + (ptrdiff_t(y) * frame.width + r.x) * 4;
        part.bgra.insert(part.bgra.end(), row, row + ptrdiff_t(r.w) * 4);
    }
    return part;
}

bool RegionChanged(const Picture& a, const Picture& b, Rect r, double share)
{
    return DifferingShare(Crop(a, r), Crop(b, r), 24) > share;
}

namespace {

// Links the entries of from into to, but for the files given (relative to from), whose folders
// are made and mirrored in turn.
void Mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::filesystem::path& below,
            const std::map<std::string, std::string>& files)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path relative = below / entry.path().filename();
        const std::string name = relative.generic_string();
        bool onTheWay = false, replaced = false;
        for (const auto& [file, text] : files) {
            // For the file "ui/a.txt", the entry "ui" is on the way and "ui/a.txt" itself is
            // replaced. The added slash keeps a folder "u" from matching.
            replaced = replaced || file == name;
            onTheWay = onTheWay || file.rfind(name + "/", 0) == 0;
        }
        // A folder on the way is made for real: if it were a link, writing the replaced file would
        // change the original resources.
        if (onTheWay)
            Mirror(entry.path(), to / entry.path().filename(), relative, files);
        else if (!replaced)
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
}

} // namespace

std::string LayOutProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                          const std::map<std::string, std::string>& files)
{
    std::filesystem::create_directories(folder);
    // A hard link cannot cross file systems; the program is copied then.
    std::error_code linkError;
    std::filesystem::create_hard_link(program, folder / "fryhaven", linkError);
    if (linkError)
        std::filesystem::copy_file(program, folder / "fryhaven");
    Mirror(FRYHAVEN_RESOURCES, folder / "resources", {}, files);
    for (const auto& [file, text] : files) {
        // A given file may lie in a folder the original resources do not have.
        std::filesystem::create_directories((folder / "resources" / file).parent_path());
        std::ofstream(folder / "resources" / file) << text;
    }
    return (folder / "fryhaven").string();
}

X11Scenario::X11Scenario(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& dataHome, const std::filesystem::path& errorFile)
{
    mGame = std::make_unique<ProgramProcess>(
        program, arguments,
        std::vector<std::string>{"SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null", "FRYHAVEN_HTTP_LOOPBACK_ONLY=1",
                                 "XDG_DATA_HOME=" + dataHome.string()},
        errorFile);
    // The window is looked for by the child's process id; mWindow stays null when the program did
    // not start.
    if (mGame->Started())
        mWindow = std::make_unique<X11Window>(mGame->Pid(), "Fryhaven");
}

bool X11Scenario::WaitFor(const std::function<bool(const Picture&)>& shows, int frames)
{
    return WaitForFrames(*mGame, frames, [&] {
        mLastFrame = mWindow->Frame();
        // A frame of the wrong size never reaches the condition, so conditions may read pixels at
        // the game's coordinates.
        return mLastFrame.width == kGameWidth && mLastFrame.height == kGameHeight && shows(mLastFrame);
    });
}

void X11Scenario::LetFramesPass(int frames)
{
    // The condition never holds, so no picture can end this wait early.
    WaitForFrames(*mGame, frames, [] { return false; });
}

void X11Scenario::ClickWhileHeld(Control control) const
{
    // While the program is stopped, the press and the release queue up for it; it finds both at
    // once when it goes on.
    kill(mGame->Pid(), SIGSTOP);
    Click(control);
    kill(mGame->Pid(), SIGCONT);
}

void X11Scenario::SlowClick(Control control, int frames)
{
    mWindow->MoveTo(control.at.x, control.at.y);
    mWindow->PressButton();
    // The button stays down over these frames, so the program draws with it held.
    LetFramesPass(frames);
    mWindow->ReleaseButton();
}

bool X11Scenario::WaitForRest(Rect r)
{
    Picture before;
    return WaitFor([&](const Picture& now) {
        // The first look has nothing to compare with, so rest takes at least two looks that agree;
        // each look is compared with the one just before it.
        const bool still = before.width > 0 && !RegionChanged(before, now, r);
        before = now;
        return still;
    });
}

// Tells a live control by its answer to the pointer: its spot must change when the pointer comes
// and change back when it leaves. A picture alone could not tell a control that is drawn but takes
// no input yet, and the change back rules out a screen that was merely moving on.
bool X11Scenario::WaitForControl(Control control)
{
    const Rect spot = Around(control.at, 56, 8);
    const int first = mGame->FramesShown();
    int shownBefore = first;
    do {
        shownBefore = mGame->FramesShown();
        // The pointer leaves the control first, so that the resting picture shows it unlit.
        Rest(control);
        if (WaitForRest(spot)) {
            const Picture resting = mLastFrame;
            const auto lit = [&](const Picture& now) { return RegionChanged(resting, now, spot); };
            mWindow->MoveTo(control.at.x, control.at.y);
            if (WaitFor(lit, kAnswerFrames)) {
                Rest(control);
                if (WaitFor([&](const Picture& now) { return !lit(now); }, kAnswerFrames))
                    return true;
            }
        }
        // A program that shows no more frames will not answer.
    } while (mGame->FramesShown() - first < kScreenFrames && mGame->FramesShown() > shownBefore);
    return false;
}

void X11Scenario::ExpectLooksLike(const std::filesystem::path& folder, const std::string& name, Point rest,
                                  const std::vector<Rect>& regions)
{
    // The pointer goes to a fixed place so that no control lights up by chance in the compared
    // picture.
    mWindow->MoveTo(rest.x, rest.y);
    for (const Rect& r : regions)
        ASSERT_TRUE(WaitForRest(r)) << name << " stands still";
    const std::filesystem::path golden = folder / (name + ".png");
    // A new golden picture is saved from the resting frame and then read back, so the comparison
    // below runs in this case too.
    if (UpdatingGoldenPictures()) {
        std::filesystem::create_directories(folder);
        SavePng(mLastFrame, golden);
    }
    const Picture expected = LoadPng(golden);
    ASSERT_EQ(expected.width, kGameWidth) << "no golden picture " << golden;
    // A screen can stand still for two frames on its way in (a fade, a panel leaving) when a
    // loaded machine shows few frames: the picture is looked at again until it is the golden
    // one or the screen limit's frames have passed.
    const auto looksLike = [&](const Picture& now) {
        for (const Rect& r : regions)
            if (DifferingShare(Crop(now, r), Crop(expected, r), 16) >= 0.002)
                return false;
        return true;
    };
    if (!looksLike(mLastFrame))
        WaitFor(looksLike);
    // Checked region by region on the last frame, so a failure names the region that differs. The
    // limits must stay equal to those in looksLike, or the wait could end on a picture that fails
    // here.
    for (const Rect& r : regions)
        EXPECT_LT(DifferingShare(Crop(mLastFrame, r), Crop(expected, r), 16), 0.002)
            << name << " in " << r.x << "," << r.y << " " << r.w << "x" << r.h << ": compare with " << golden;
}

} // namespace testsupport
