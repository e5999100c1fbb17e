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
    // The counter shows the run's count whole at once: the result panel stops the game's tasks,
    // the panel's own reading of the count with them.
    virtual void Settle(int count) = 0;
    // Puts the panel's sprites into the sprite holder.
    virtual void RegisterSprites() = 0;
};
