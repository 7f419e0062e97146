// The installer's screens and key menus.
#pragma once

#include <string_view>
#include <vector>

enum SetupScreen {
  SCREEN_WRONG_DRIVE = 1,
  SCREEN_WELCOME,
  SCREEN_WINDOWS_DIR,
  SCREEN_WINDOWS_DIR_AGAIN,
  SCREEN_WIN_INI_DIR,
  SCREEN_TARGET_OLD_WINDOWS,
  SCREEN_TARGET_WINDOWS3,
  SCREEN_TARGET_AGAIN,
  SCREEN_TUTORIAL_AGAIN,
  SCREEN_COPYING,
  SCREEN_AUTOEXEC_QUESTION,
  SCREEN_BOOT_DRIVE,
  SCREEN_NO_AUTOEXEC,
  SCREEN_AUTOEXEC_BACKUP_EXISTS,
  SCREEN_AUTOEXEC_BACKUP_NAME,
  SCREEN_WIN_INI_QUESTION,
  SCREEN_WIN_INI_BACKUP_EXISTS,
  SCREEN_WIN_INI_BACKUP_NAME,
  SCREEN_DONE,
  SCREEN_DONE_PATH_TOO_LONG,
};

// The lines of a screen, printed from row 1.
const std::vector<std::string_view>& ScreenLines(SetupScreen screen);

// The heading printed before the tutorial files are copied.
extern const char kTutorialHeading[];

// A key menu: two items, each ending in its key letter.
struct KeyMenu {
  const char* first;
  const char* second;
};
extern const KeyMenu kContinueMenu;
extern const KeyMenu kEditAutoexecMenu;
extern const KeyMenu kCreateAutoexecMenu;
extern const KeyMenu kBackupMenu;
extern const KeyMenu kEditWinIniMenu;
