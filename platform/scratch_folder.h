// A folder of the program's own inside the system's temporary folder, for
// files that cannot be written where they belong. Only this user may look
// into it, and its name is one no other folder had.
#pragma once

#include <string>

// Makes a new such folder and gives its path, ending with the separator.
// False when the system's temporary folder refuses it.
bool makeScratchFolder(std::string& folder);

// Removes the folder made by makeScratchFolder once it is empty: whatever
// it still holds stays, with the folder.
void removeScratchFolder(const std::string& folder);
