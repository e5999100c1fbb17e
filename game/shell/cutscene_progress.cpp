// TCutsceneProgressLink: nothing happens without player data.
#include "shell/cutscene_progress.h"

#include "shell/user_data.h"

// Forwards both notices to the player data, fetched anew on each call, so no pointer to it is
// kept.
void TCutsceneProgressLink::ComicShown(int comic)
{
    if (TUserData* data = TUserData::GetInstance())
        data->ComicsShowed(comic);
}

void TCutsceneProgressLink::SaveProgress()
{
    if (TUserData* data = TUserData::GetInstance())
        data->Save();
}
