// TFHHogPlayer: a headless hidden-objects player for the tests and the benchmark. It reads the
// names the status panel lists, as a person does, takes a second to spot the first of them in
// the scene and clicks it through the runner's mouse door: never more than one click a second,
// and only on what is drawn.
#pragma once
#include <memory>

class TFHHogLevel;
class TFHHogObject;
class TFHHogPanelStatus;
class TFHMgLevelRunner;

class TFHHogPlayer {
public:
    static constexpr int kSpotFrames = 60; // a second to spot a listed name

    // The status panel beside the level, its list laid out as on the game screen (four names at
    // a time), answering the level's pick event; null without the game's script state.
    static std::unique_ptr<TFHHogPanelStatus> MakePanel(TFHHogLevel& level);
    // The object of the first name the panel lists that is still to be found, or null.
    static const TFHHogObject* FirstListed(const TFHHogLevel& level, const TFHHogPanelStatus& panel);
    // Plays the runner's run to its end (or for the frames), the panel running beside the level
    // as in the loop; the completed dishes.
    static int Play(TFHMgLevelRunner& runner, TFHHogLevel& level, TFHHogPanelStatus& panel, int maxFrames = 60 * 600);
};
