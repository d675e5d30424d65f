// Starting another program: the tool opens a quiz it has just packed.
#pragma once

// Runs program, with directory as its current directory, and waits for it
// to end. While it runs, an interrupt from the terminal (Ctrl+C) ends the
// program only, so that the caller can still clean up after it. Returns the
// program's exit code (128 + the signal's number for a program a signal
// ended), or -1 when it could not be started.
int runProgramIn(const char* program, const char* directory);

// Opens a document with the program the desktop gives its kind (a page
// with the browser) and returns once it is handed over: that program may
// read the document after this returns. False when none could be asked.
bool openWithDesktop(const char* path);
