// One editor per user and drive map: a second one started with the same map stops
// at once. Programs run with their own temporary drive maps (tests) never meet a
// user's running editor or each other.
#pragma once

#include <string>

// Takes the lock of this user and the drive map in effect (the default map with
// ZOZADI_DRIVES laid over it) and holds it until the process ends. False only when
// another process holds it. When the lock cannot be used at all (no private
// directory for it, a file there that is not this user's) the program is not a
// second editor: this says so on standard error and gives true without a lock.
// Taking a lock this process already holds succeeds.
bool TakeSingleInstanceLock();
// The lock file's path for the current user and drive map: in the runtime
// directory when it is private to the user, else in $XDG_STATE_HOME/zozadi
// (default ~/.local/state/zozadi), never in a shared directory. Empty when neither
// can be named.
std::string SingleInstanceLockPath();

// $XDG_STATE_HOME/zozadi (a relative XDG_STATE_HOME is ignored; the default is
// ~/.local/state/zozadi). Empty when there is no home directory.
std::string UserStateDirectory();
// Makes `dir` and its missing parents, owner only (0700); true when it is then a
// directory of this user that nobody else may write to.
bool MakePrivateDirectory(const std::string& dir);
