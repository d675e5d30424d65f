// The page's side of a web page's files (web_storage.js): its name, the
// progress file kept in its storage, and the files it offers to keep or
// takes from the user.
#pragma once

#include <cstdint>

extern "C" {

// The page's own file name (the last part of its address, decoded, UTF-8),
// at most capacity - 1 bytes and a zero; returns the bytes written.
int webPageFileName(char* buffer, int capacity);
// Puts the progress file the page's storage keeps at path in the program's
// files, keeps it there as other tabs of the page save theirs, and listens
// from now on for the page being hidden or left, and for files dropped on
// it or picked from a link showing linkText (UTF-8) beside the footer.
void webOpenStoredProgress(const char* path, const char* linkText);
// Keeps size bytes as the page's progress file; 0 when the storage refuses.
int webStoreProgress(const uint8_t* bytes, int size);
// Offers size bytes to the user as a file to download, named name (UTF-8).
void webDownloadFile(const char* name, const uint8_t* bytes, int size);
// The name of the file offered to replace the answers (UTF-8), as
// webPageFileName gives its own.
int webOfferedName(char* buffer, int capacity);
// Stores the offered file as the page's progress; 0 when the storage
// refuses. webForgetOffered drops it.
int webKeepOffered();
void webForgetOffered();
// Starts the page again, with nothing saved as it goes.
void webRestartPage();
}
