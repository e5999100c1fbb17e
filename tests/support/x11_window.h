// A program's X window handled as a person would: its frame read back over a connection of the
// test's own, the pointer and the keyboard driven through xdotool (XTEST, so the program sees
// real input events).
#pragma once
#include "support/golden_picture.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

struct _XDisplay;

namespace testsupport {

// The colour at a point as 0xRRGGBB; 0 outside the picture.
uint32_t PixelAt(const Picture& picture, int x, int y);

class X11Window {
public:
    // Waits for the program's visible window of that title; Found() tells whether it showed.
    X11Window(pid_t pid, const std::string& title);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    bool Found() const { return !mId.empty(); }
    const std::string& Id() const { return mId; }

    // The window's content now; empty when it cannot be read.
    Picture Frame() const;
    // Window coordinates.
    void MoveTo(int x, int y) const;
    void Click(int x, int y) const;
    void PressButton() const;
    void ReleaseButton() const;
    // A key by its X key name ("Return", "Escape").
    void Key(const std::string& keyName) const;
    // Text typed key by key, as a person types it.
    void Type(const std::string& text) const;

private:
    std::string mId;
    _XDisplay* mDisplay = nullptr;
};

} // namespace testsupport
