// The state of one installer run and the steps that share it.
#pragma once

#include <string>

#include "setup/setup.h"

struct SetupState {
  const SetupHost* host = nullptr;
  Console* console = nullptr;
  std::string sourceDir;
  std::string sourceDrive;
  std::string windowsDir = "C:\\WINDOWS";
  std::string winIniPath;
  bool isWindows3 = false;
  std::string targetDir;
  std::string tutorialDir;
  std::string bootDrive = "C:";
  std::string autoexecPath;
  bool pathTooLong = false;
};

// Field size of directories and file names (79 characters and the zero).
constexpr size_t kFieldSize = 80;

Screen* Out(SetupState* s);
// Prints "[" at (row, 1) and edits `text` at (row, 2).
void EditFieldAt(SetupState* s, int row, std::string* text, size_t size);
// The AUTOEXEC.BAT and WIN.INI steps.
void DoAutoexecStep(SetupState* s);
void DoWinIniStep(SetupState* s);
