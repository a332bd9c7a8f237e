#pragma once
#include <string>

namespace eng {

// The user's home folder: $HOME when it is an absolute path to a folder, else the password
// database's entry for this user when that is one; empty when neither is.
std::string UserHomeFolder();

}  // namespace eng
