// A program's X window handled as a person would: its frame read back with xwd, the pointer and
// the keyboard driven through xdotool (XTEST, so the program sees real input events).
#pragma once
#include "support/golden_picture.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace testsupport {

// Reads a 32-bit TrueColor window dump in the X window dump format; empty when it is not one.
Picture ReadXwd(const std::string& data);

// The colour at a point as 0xRRGGBB; 0 outside the picture.
uint32_t PixelAt(const Picture& picture, int x, int y);

class X11Window {
public:
    // Waits for the program's visible window of that title; Found() tells whether it showed.
    X11Window(pid_t pid, const std::string& title);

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
};

} // namespace testsupport
