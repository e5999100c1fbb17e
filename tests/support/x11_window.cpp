// X11Window: xwd for the frame, xdotool for the input.
#include "support/x11_window.h"

#include "support/program_process.h"

namespace testsupport {

namespace {

uint32_t XwdWord(const std::string& data, size_t index)
{
    const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + index * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

// The dump is a header of big-endian words, the window name, the colour map, then the pixels.
Picture ReadXwd(const std::string& data)
{
    Picture picture;
    if (data.size() < 100)
        return picture;
    const uint32_t headerSize = XwdWord(data, 0), width = XwdWord(data, 4), height = XwdWord(data, 5);
    const uint32_t byteOrder = XwdWord(data, 7), bitsPerPixel = XwdWord(data, 11), bytesPerLine = XwdWord(data, 12);
    const uint32_t colours = XwdWord(data, 19);
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bitsPerPixel != 32 || width > 8192 || height > 8192 || start + size_t(bytesPerLine) * height > data.size())
        return picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + start + size_t(y) * bytesPerLine + x * 4;
            const uint32_t pixel = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                  : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
            uint8_t* out = &picture.bgra[(size_t(y) * width + x) * 4];
            out[0] = uint8_t(pixel);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel >> 16);
            out[3] = 255;
        }
    return picture;
}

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
}

Picture X11Window::Frame() const
{
    return ReadXwd(CommandOutput({"xwd", "-silent", "-id", mId}));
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
