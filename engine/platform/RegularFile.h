#pragma once
#include <string>

namespace eng {

enum class FileRead { Ok, Missing, NotAFile, Failed };

// The whole of a regular file into *out. Anything else in its place (a folder, a FIFO, a device)
// is never read: a folder has no size to read up to, and a FIFO would wait for a writer for ever.
// Failed sets *error (the system's words) when given.
FileRead ReadRegularFile(const std::string& file, std::string* out, std::string* error = nullptr);

}  // namespace eng
