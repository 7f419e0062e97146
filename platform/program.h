// Starting another program: always by its full path, never looked up in the current
// directory or the PATH, and detached, so that the editor never waits for it.
#pragma once

// Whether `path` is an absolute path of a program that can be run.
bool ProgramAvailable(const char* path);
// Starts the program with no arguments; false when it could not be started.
bool StartProgram(const char* path);
