#pragma once
// What differs between the desktop (window and headless) and the web page, beyond the frame loop
// (App::RunWindow), the fonts (render::FindFontChain) and the save lock (SaveLock.h): each platform
// has one file of these, chosen by the build.
#include <string>

namespace eng {

// Threads that rasterise pictures ahead of drawing; 0: none, the jobs run on the main thread a
// bounded slice a frame (render::RasterWorkers::RunSlice).
int PictureWorkerThreads();

// The folder of rasterised pictures kept between runs for this organisation and application;
// empty when the platform keeps none.
std::string PictureCacheFolder(const std::string& organisation, const std::string& application);

// The folder a share's screen capture is written to, given the save file's folder.
std::string ShareCaptureFolder(const std::string& saveFolder);

// A commit has written the save file: where the file system is only a copy (the web page's), the
// platform's own storage is brought up to date.
void SaveWritten(const std::string& saveFile);

// Hands text and link to the platform's sharing: the desktop copies them to the clipboard; the
// browser opens its share sheet where it has one, otherwise copies the link and shows
// copiedNotice (in the game's language).
void ShareText(const std::string& text, const std::string& link, const std::string& copiedNotice);

}  // namespace eng
