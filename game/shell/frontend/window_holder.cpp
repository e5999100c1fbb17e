// TWindowHolder: the windows follow the picture's translation, truncated toward zero.
#include "shell/frontend/window_holder.h"

#include "ui/window.h"

TWindowHolder::TWindowHolder(const TIni& ini, const CV50::str& section) : TCPicture(ini, section) {}

TWindowHolder::~TWindowHolder()
{
    for (const sEntry& entry : mEntries)
        entry.window->SetWindowPos(entry.x, entry.y);
}

void TWindowHolder::AddWindow(CV50::TWindow* window)
{
    // A null window is skipped. The position stored here is the base for later moves and for the
    // destructor.
    if (window)
        mEntries.push_back({window, window->GetRect().left, window->GetRect().top});
}

void TWindowHolder::UpdateTransform()
{
    TCPicture::UpdateTransform();
    const int dx = int(GetSpec().mMatrix.m[2][0]);
    const int dy = int(GetSpec().mMatrix.m[2][1]);
    // The offset is added to the recorded position, not the current one, so repeated updates do
    // not accumulate: 100 with dx 5 stays 105.
    for (const sEntry& entry : mEntries)
        entry.window->SetWindowPos(entry.x + dx, entry.y + dy);
}
