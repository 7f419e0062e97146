// One editor per user and drive map: a second one started with the same map stops
// at once. Programs run with their own temporary drive maps (tests) never meet a
// user's running editor or each other.
#pragma once

#include <string>

// Takes the lock of this user and the drive map in effect (ZOZADI_DRIVES, or the
// default map) and holds it until the process ends. False when another process
// holds it (or the lock file cannot be used). Taking a lock this process already
// holds succeeds.
bool TakeSingleInstanceLock();
// The lock file's path for the current user and drive map.
std::string SingleInstanceLockPath();
