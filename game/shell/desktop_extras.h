// The desktop extras the screens offer: the game's screen saver, one of its pictures as the
// desktop picture and a copy of its music folder for the player. Folder and file names come
// from the string table; the files lie under "assets" in the working directory (the resources
// folder). Each answers whether something was installed.
#pragma once
#include "core/str.h"

// Linux desktops have no screen-saver format of ours: always false.
bool InstallScreenSaver();
// False for an empty name; otherwise SetWallpaper.
bool InstallWallpaper(const CV50::str& picture);
// Hands the picture of that file name (whatever folders the argument names) in "wallpaper_dir"
// to the first desktop tool found on PATH; true when the tool accepted it.
bool SetWallpaper(const CV50::str& picture);
// Copies the "music_dir" folder as "music_folder_name" into the player's music folder (the
// desktop when there is none). A copy already there is kept and counts as installed.
bool InstallMusic();
