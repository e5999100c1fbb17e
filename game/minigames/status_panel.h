// IMgStatusPanel: what a mini-game's loop window asks of the game's status panel.
#pragma once

class IMgStatusPanel {
public:
    virtual ~IMgStatusPanel() = default;
    // Slides in; slides out.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A replay: the counter starts again.
    virtual void Reset() = 0;
    // The counter shows its latest value whole at once: a panel over the game stops its task.
    virtual void Settle() = 0;
    // Puts the panel's sprites into the sprite holder.
    virtual void RegisterSprites() = 0;
};
