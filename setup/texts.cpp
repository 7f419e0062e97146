/*
 * Holds the wording of the installer's screens and key menus and hands it out by SetupScreen
 * value. ScreenLines looks a screen up in a table that AllScreens builds on its first call and
 * then keeps; screens that end alike are put together there by Join, from a head of their own and
 * a shared tail. The lines are views of string literals, so no text is copied or freed. The
 * tutorial heading and the menus stand outside the table as constants. The bytes are code page
 * 437, as the screen model holds them, not UTF-8.
 */
#include "setup/texts.h"

#include <map>

// "\x11\xC4\xD9" is the drawn Enter key of code page 437.
#define ENTER_KEY "\x11\xC4\xD9"

namespace {

using Lines = std::vector<std::string_view>;

// Ends both screens that ask for the Windows directory, so a change here shows in the first
// question and in the retry. It starts directly with the request; each head in front of it must
// therefore bring its own blank line. ENTER_KEY stays a separate literal: a hex escape takes in
// every hex digit that follows it within the same literal.
const Lines kWindowsDirTail = {
    "Please type below, the full pathname of the directory where Windows has ",
    "been installed.",
    " ",
    "To accept the default directory:",
    "   -Press the " ENTER_KEY " key.",
    " ",
    "To specify a different directory:",
    "   -Use the Backspace key to delete characters",
    "   -Type the correct directory name (example: C:\\WIN)",
    "   -Press the " ENTER_KEY " key.",
};

// Unlike the tail above, this one brings its own blank line, so the heads of the two target
// screens end with text.
const Lines kTargetTail = {
    " ",
    "To accept the default directory:",
    "   -Press the " ENTER_KEY " key.",
    " ",
    "To specify a different directory:",
    "   -Use the Backspace key to delete characters",
    "   -Type the new directory name (example: C:\\ZOZADI)",
    "   -Press the " ENTER_KEY " key.",
};

// head is taken by value, so the lines are added to a private copy and the shared tail stays as it
// is for the next screen. The first Windows directory screen gets 2 + 10 = 12 lines, and the one
// for older Windows versions gets 11 + 8 = 19 of the 25 rows. A longer head has to leave room for
// the entry field, which Install places below the text.
Lines Join(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The table is built on the first call, when the two tails above must already be constructed; a
// call from another file's static initialisation could come too early. Entries are found by key,
// so their order is free, but of two entries with the same key only one would be kept.
const std::map<SetupScreen, Lines>& AllScreens() {
  static const std::map<SetupScreen, Lines> screens = {
      {SCREEN_WRONG_DRIVE,
       {"You must start Setup from the drive which contains the Trelliform application.", " ",
        "Change to that drive, (eg. A: " ENTER_KEY ") ",
        "Type 'setup' and press the " ENTER_KEY " key."}},
      {SCREEN_WELCOME,
       {"Setup installs Trelliform on your hard disk. ", " ",
        "If you have Windows 3.0 or greater, Setup will install Trelliform ver 2.3,",
        "  otherwise Setup will install Trelliform version 2.2B.", " ",
        "To run Trelliform, you must have:", " ", "   - 1Mbyte of free space on your hard disk",
        "   - Microsoft Windows already installed on your hard disk",
        "   - a Windows compatible mouse"}},
      {SCREEN_WINDOWS_DIR,
       Join({"Setup needs to know where Windows has been installed.", " "}, kWindowsDirTail)},
      {SCREEN_WINDOWS_DIR_AGAIN,
       Join({"Setup could not find WIN.COM or WIN386.EXE in the directory you",
             "specified. Please retype the full pathname.", " "},
            kWindowsDirTail)},
      {SCREEN_WIN_INI_DIR,
       {"Setup was unable to find the file WIN.INI in the directory you specified.",
        "Setup needs to know where this file is.", " ",
        "Please type below, the full pathname of the directory", "where WIN.INI exists.", " ",
        "To specify the directory:", "   -Use the Backspace key to delete characters",
        "   -Type the correct directory name (example: C:\\WIN)",
        "   -Press the " ENTER_KEY " key."}},
      {SCREEN_TARGET_OLD_WINDOWS,
       Join({"Setup has determined that you have a Windows version less than 3.0", " ",
             "Setup is now ready to install Trelliform version 2.2B to your hard disk.",
             "After you upgrade to Windows version 3.0, you can install Trelliform",
             "  version 2.3, by running Setup again.", " ",
             "Trelliform 2.3 has many improvements over 2.2B including color,",
             "   increased performance, and online help.", " ",
             "Please type below, the full pathname of the directory",
             "where you would like Trelliform to be installed."},
            kTargetTail)},
      {SCREEN_TARGET_WINDOWS3,
       Join({"Setup has determined that you have a Windows ver 3.0 or greater installed", " ",
             "Setup is now ready to install Trelliform version 2.3 to your hard disk.", " ",
             "Please type below the full pathname of the directory",
             "where you would like Trelliform to be installed."},
            kTargetTail)},
      {SCREEN_TARGET_AGAIN,
       {"Setup was unable to create the directory you specified", " ",
        "Please type below, the full pathname of the directory",
        "where you would like Trelliform to be installed.", " ",
        "To specify the directory:", "   -Use the Backspace key to delete characters",
        "   -Type the new directory name (example: C:\\APPS\\ZOZADI)",
        "   -Press the " ENTER_KEY " key."}},
      {SCREEN_TUTORIAL_AGAIN,
       {"Setup is unable to create the Tutorial sub-directory.", " ",
        "Please type below, the full pathname of the directory",
        "where Setup should copy the tutorial files.", " ",
        "To specify the directory:", "   -Use the Backspace key to delete characters",
        "   -Type the new directory name (example: C:\\WIN\\TUTOR)",
        "   -Press the " ENTER_KEY " key."}},
      {SCREEN_COPYING, {"Setup is now copying Trelliform and its files to"}},
      {SCREEN_AUTOEXEC_QUESTION,
       {"Setup needs to edit the PATH in your AUTOEXEC.BAT file.", " ",
        "If you allow Setup to edit your AUTOEXEC.BAT, Setup will",
        "first make a backup copy called AUTOEXEC.BAK.", " ",
        "If you tell Setup not to edit your AUTOEXEC.BAT file,",
        "then you must edit it yourself. (See the release notes for details.)"}},
      {SCREEN_BOOT_DRIVE,
       {"Please type below, the drive letter of your boot drive.", " ",
        "To specify the drive:", "   -Use the Backspace key to delete the default drive",
        "   -Type the correct drive letter (example: C:\\)", "   -Press the " ENTER_KEY " key."}},
      {SCREEN_NO_AUTOEXEC,
       {"Setup could not find AUTOEXEC.BAT in the root directory of the drive", "  you specified.",
        " ", "Would you like Setup to create an AUTOEXEC.BAT file for you?"}},
      {SCREEN_AUTOEXEC_BACKUP_EXISTS,
       {"A file already exists with the name chosen for the backup", "copy of AUTOEXEC.BAT .", " ",
        "Is it O.K. for Setup to overwrite "}},
      {SCREEN_AUTOEXEC_BACKUP_NAME,
       {"Please type below the filename you wish Setup to give",
        "to the backup copy of AUTOEXEC.BAT.", " ",
        "To specify the filename:", "   -Use the Backspace key to delete characters",
        "   -Type the filename (example: AUTOEXEC.BAC)", "   -Press the " ENTER_KEY " key."}},
      {SCREEN_WIN_INI_QUESTION,
       {"Setup now needs to edit your WIN.INI file.", " ",
        "If you allow Setup to edit your WIN.INI, Setup will",
        "first make a backup copy called WIN.BAK.", " ",
        "If you tell Setup not to edit your WIN.INI file,",
        "then you must edit it yourself. (See the release notes for details.)"}},
      {SCREEN_WIN_INI_BACKUP_EXISTS,
       {"A file already exists with the name chosen for the backup", "copy of WIN.INI.", " ",
        "Is it O.K. for Setup to overwrite "}},
      {SCREEN_WIN_INI_BACKUP_NAME,
       {"Please type below the filename you wish Setup to give", "to the backup copy of WIN.INI.",
        " ", "To specify the filename:", "   -Use the Backspace key to delete characters",
        "   -Type the filename (example: WIN.BAC)", "   -Press the " ENTER_KEY " key."}},
      {SCREEN_DONE,
       {"Trelliform is installed and ready to go!", " ",
        "You may wish to create an icon for Zozadi.exe when you run the",
        "  Windows Program Manager."}},
      {SCREEN_DONE_PATH_TOO_LONG,
       {"Trelliform is installed and ready to go!", " ",
        "After adding the Trelliform directory to the Path in your",
        "  AUTOEXEC.BAT file, the path statement exceeds the DOS limit of 127",
        "  characters.  You need to adjust the Path statement in your AUTOEXEC.BAT.", " ",
        "You may wish to create an icon for Zozadi.exe when you run the",
        "  Windows Program Manager."}},
  };
  return screens;
}

}  // namespace

// The table does not change after it is built, so the reference stays valid until the program's
// statics are destroyed. A SetupScreen value without an entry makes at() throw std::out_of_range.
// RunSetup catches only SetupQuit, so main would swallow that exception and end with code 0 and no
// message: add the table entry together with a new value.
const std::vector<std::string_view>& ScreenLines(SetupScreen screen) {
  return AllScreens().at(screen);
}

// Install prints this below the messages of the program files, in the middle of the copying
// screen, which is why it is not a screen of its own.
const char kTutorialHeading[] = "Setup is now copying Trelliform's tutorial files to";

// The blanks line up the two key letters in one column, so a changed label needs its padding
// adjusted. Install compares the answer with 'Q', so that letter must change in both places.
const KeyMenu kContinueMenu = {"  Continue                      C",
                               "  Quit                          Q"};
const KeyMenu kEditAutoexecMenu = {"  Edit AUTOEXEC.BAT           Y",
                                   "  Don't edit AUTOEXEC.BAT     N"};
// N is not a refusal here: its label leads back to the boot drive entry.
const KeyMenu kCreateAutoexecMenu = {"  Create new autoexec.bat file  Y",
                                     "  Re-enter boot drive letter    N"};
// The labels name no file, so they fit the backup question for AUTOEXEC.BAT and the one for
// WIN.INI alike.
const KeyMenu kBackupMenu = {"  Overwrite existing backup     Y",
                             "  Enter a new name for backup   N"};
const KeyMenu kEditWinIniMenu = {"  Edit WIN.INI                Y",
                                 "  Don't edit WIN.INI          N"};
