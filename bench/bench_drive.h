// The benchmarks' drive C: in a temporary folder, whose WIN.INI holds the store's
// settings, and a fresh empty diagram in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/store.h"

class Drive {
 public:
  Drive() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // nothing here may need a display
    std::string pattern = "/tmp/vezeze_bench.XXXXXX";
    root_ = mkdtemp(pattern.data());
    setenv("ZOZADI_DRIVES", ("C=" + root_).c_str(), 1);
    setenv("TMP", root_.c_str(), 1);
    std::filesystem::create_directories(root_ + "/WINDOWS");
  }
  ~Drive() { std::filesystem::remove_all(root_); }
  const std::string& root() const { return root_; }

  // Opens the store afresh with these settings and makes an empty diagram.
  void Open(const std::string& settings) {
    CloseObjectStore();
    FreeAllHandles();
    std::ofstream(root_ + "/WINDOWS/WIN.INI") << "[Zozadi]\n" << settings;
    OpenObjectStore();
    InitHandles();
    InitObjectStore();
    MakeRootStubs();
  }

 private:
  std::string root_;
};

inline Drive& TheDrive() {
  static Drive drive;
  return drive;
}
