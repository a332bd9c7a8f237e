#pragma once
// What differs between the desktop (window and headless) and the web page, beyond the frame loop
// (App::RunWindow), the fonts (render::FindFontChain) and the save lock (SaveLock.h): each platform
// has one file of these, chosen by the build.
#include <string>

#include "engine/platform/PrefStore.h"

namespace eng {

// Threads that rasterise pictures ahead of drawing; 0: none, the jobs run on the main thread a
// bounded slice a frame (render::RasterWorkers::RunSlice).
int PictureWorkerThreads();

// Whether work may be handed to a thread of its own (a tune decoded ahead); false: it is done
// where it is needed.
bool HasThreads();

// SDL's flags for the game's window: the desktop's follows the screen's pixel density; the web
// page sizes its canvas's pixels itself (within the game's design size) and tells SDL.
unsigned WindowFlags();

// The folder of rasterised pictures kept between runs for this organisation and application;
// empty when the platform keeps none.
std::string PictureCacheFolder(const std::string& organisation, const std::string& application);

// The folder a share's screen capture is written to, given the save file's folder.
std::string ShareCaptureFolder(const std::string& saveFolder);

// How the save store keeps its file on this platform.
SqlitePrefStoreOptions SaveStoreOptions();

// Whether the platform's own storage took the last save that SaveWritten gave it; None on the
// desktop, whose files are the storage.
SaveStatus SaveStorageStatus();

// A commit has written the save file: where the file system is only a copy (the web page's), the
// platform's own storage is brought up to date.
void SaveWritten(const std::string& saveFile);

// A sentence the player must read before playing (a damaged save was moved aside): the desktop's
// message box; the page's notice over the game, which never blocks the page.
void TellPlayer(const std::string& title, const std::string& text);

// Opens an https link outside the game: the desktop's browser, or a new tab of the page's browser
// (with no way back to the game's page). False with why in *error.
bool OpenLink(const std::string& link, std::string* error);

// Hands text and link to the platform's sharing: the desktop copies them to the clipboard; the
// browser opens its share sheet where it has one, otherwise copies the link and shows
// copiedNotice (in the game's language).
void ShareText(const std::string& text, const std::string& link, const std::string& copiedNotice);

}  // namespace eng
