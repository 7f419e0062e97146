// The default drive C:, made on first use so that a fresh machine has a Windows
// directory to install into.
#pragma once

#include <string>

// Makes `root` with WINDOWS\WIN.INI, WINDOWS\WIN.COM and WINDOWS\PROGMAN.EXE when
// it does not exist; an existing root is never touched.
void MakeDefaultDriveC(const std::string& root, const std::string& home);
// The device line's value for a new WIN.INI: the default CUPS printer of
// `home`/.cups/lpoptions or /etc/cups/lpoptions ("NAME,CUPS,NAME"), else
// "PDF,PDF,FILE:".
std::string DefaultPrinterDevice(const std::string& home);
