// X11Window: Xlib for the frame, xdotool for the input.
#include "support/x11_window.h"

#include "support/program_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace testsupport {

namespace {

// A window that goes away while it is read (the program ending) is an error that would end the
// test program: while the window is read, an error only makes the read fail.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The window's content as a 32-bit TrueColor image; null when it cannot be read.
XImage* WindowImage(Display* display, Window window)
{
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes))
        image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                          ZPixmap);
    XSetErrorHandler(previous);
    if (image && image->bits_per_pixel != 32) {
        XDestroyImage(image);
        image = nullptr;
    }
    return image;
}

} // namespace

uint32_t PixelAt(const Picture& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return 0;
    const uint8_t* p = &picture.bgra[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

X11Window::X11Window(pid_t pid, const std::string& title)
{
    // xdotool gives up with BadWindow when a window it walks goes away meanwhile (SDL makes and
    // drops helper windows at start-up): a search that ends so is made again.
    for (int attempt = 0; attempt < 5 && mId.empty(); ++attempt) {
        const std::string id = CommandOutput(
            {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid), "--name", title});
        mId = id.substr(0, id.find('\n'));
    }
    if (!mId.empty())
        mDisplay = XOpenDisplay(nullptr);
}

X11Window::~X11Window()
{
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

// The window's pixels straight from the server, 32-bit TrueColor in either byte order: a walk
// reads nearly every frame the program shows, and a dump through xwd for each (a process started,
// the picture passed through a pipe) cost a walk a third of its CPU time.
Picture X11Window::Frame() const
{
    Picture picture;
    XImage* image = mDisplay ? WindowImage(mDisplay, Window(std::strtoul(mId.c_str(), nullptr, 10))) : nullptr;
    if (!image)
        return picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.bgra.resize(size_t(image->width) * size_t(image->height) * 4);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const auto* p =
                reinterpret_cast<const uint8_t*>(image->data) + size_t(y) * size_t(image->bytes_per_line) + size_t(x) * 4;
            const uint32_t pixel = image->byte_order == LSBFirst ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                                 : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
            uint8_t* out = &picture.bgra[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
            out[0] = uint8_t(pixel);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel >> 16);
            out[3] = 255;
        }
    XDestroyImage(image);
    return picture;
}

void X11Window::MoveTo(int x, int y) const
{
    CommandOutput({"xdotool", "mousemove", "--window", mId, std::to_string(x), std::to_string(y)});
}

void X11Window::Click(int x, int y) const
{
    MoveTo(x, y);
    CommandOutput({"xdotool", "click", "1"});
}

void X11Window::PressButton() const
{
    CommandOutput({"xdotool", "mousedown", "1"});
}

void X11Window::ReleaseButton() const
{
    CommandOutput({"xdotool", "mouseup", "1"});
}

void X11Window::Key(const std::string& keyName) const
{
    CommandOutput({"xdotool", "key", keyName});
}

void X11Window::Type(const std::string& text) const
{
    CommandOutput({"xdotool", "type", "--delay", "80", text});
}

} // namespace testsupport
