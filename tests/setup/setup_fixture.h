// Drives the installer through its in-memory screen with a key script, on a drive
// tree made for the test: A: holds the distribution, C: a Windows 3 directory and
// an AUTOEXEC.BAT, D: is empty.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "setup/console.h"
#include "setup/setup.h"
#include "tests/platform/test_env.h"

// Script keys: "\n" is Enter, "\b" Backspace, "^" code 0 (Ctrl+Break); the rest
// are characters. When the script runs out the run ends as if stopped.
inline int ScriptKey(char c) {
  if (c == '\n') return KEY_CODE_ENTER;
  if (c == '^') return KEY_CODE_BREAK;
  return static_cast<unsigned char>(c);
}

inline void FeedScript(Console* console, const std::string& script) {
  console->readRawKey = [console, script, at = size_t{0}]() mutable {
    (void)console;
    return at < script.size() ? ScriptKey(script[at++]) : KEY_CODE_END;
  };
}

// The distribution's files, each holding its own name.
inline const char* const kDistFiles[] = {
    "ZUDEDO23.EXE",         "ZOZADI.HLP",          "VAVURI22.EXE",         "TUTOR23/LESSON1.DSD",
    "TUTOR23/LESSON2.DSD",  "TUTOR23/LESSON3.DSD", "TUTOR23/HIERARCH.DSD", "TUTOR23/ROMEPAL.DSP",
    "TUTOR23/FLOW.DSP",     "TUTOR22/LESSON1.DSD", "TUTOR22/LESSON2.DSD",  "TUTOR22/LESSON3.DSD",
    "TUTOR22/HIERARCH.DSD", "TUTOR22/ROMEPAL.DSP", "TUTOR22/FLOW.DSP",
};

// Welcome: continue; Windows directory and target: the defaults; after copying:
// continue.
inline const std::string kToAutoexecQuestion = "c\n\nc";

class SetupRun : public ::testing::Test {
 protected:
  SetupRun()
      : dist_(tmp_ / "dist"),
        c_(tmp_ / "c"),
        d_(tmp_ / "d"),
        drives_("ZOZADI_DRIVES", "A=" + dist_ + ";C=" + c_ + ";D=" + d_) {
    for (const char* name : kDistFiles)
      WriteFile(dist_ + "/" + name, std::string("contents of ") + name);
    // The two builds of the program are executables.
    for (const char* name : {"ZUDEDO23.EXE", "VAVURI22.EXE"})
      chmod((dist_ + "/" + name).c_str(), 0755);
    WriteFile(c_ + "/WINDOWS/WIN.COM", "");
    WriteFile(c_ + "/WINDOWS/PROGMAN.EXE", "");
    WriteFile(c_ + "/WINDOWS/WIN.INI", "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
    WriteFile(c_ + "/AUTOEXEC.BAT", "@echo off\r\nPATH C:\\DOS\r\n");
    std::filesystem::create_directories(d_);
  }

  // Runs the installer from `startDir` (default: the distribution's root).
  void Run(const std::string& script, const std::string& startDir = "") {
    Console console;
    FeedScript(&console, script);
    SetupHost host;
    host.console = &console;
    host.startDir = startDir.empty() ? dist_ : startDir;
    host.freeBytes = [this](const std::string& dir) {
      lastFreeQuery_ = dir;
      return freeBytes_;
    };
    host.clock = [] { return uint64_t{42}; };
    inputEnded_ = false;
    exitCode_ = RunSetup(host, &inputEnded_);
    screen_ = console.screen;
  }

  std::string Row(int row) const { return RowText(screen_, row); }
  std::string Text() const { return ScreenText(screen_); }
  bool Shows(const std::string& text) const { return Text().find(text) != std::string::npos; }
  std::string C(const std::string& path) const { return ReadFile(c_ + "/" + path); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  TempDir tmp_;
  std::string dist_, c_, d_;
  ScopedEnv drives_;
  std::optional<uint64_t> freeBytes_ = uint64_t{50000000};
  std::string lastFreeQuery_;
  Screen screen_;
  bool inputEnded_ = false;
  int exitCode_ = -1;
};
