// What the diagram-file fuzz targets share: a paged store over a temporary drive
// C:, seeds built from the tests' files, one reading of an input, and the check
// that what was read saves to a file that reads back with the same tree.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "platform/msgbox.h"
#include "store/store.h"
#include "tests/files/format_builder.h"
#include "tests/files/format_tree.h"

namespace format_fuzz {

// The folder behind drive C: of this process.
inline std::string& DriveFolder() {
  static std::string folder;
  return folder;
}

// Runs at exit, which is how libFuzzer ends after its runs or its time (the parent
// of fork mode included); its crash and interrupt exits skip it.
inline void RemoveDriveFolder() {
  if (DriveFolder().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(DriveFolder(), ignored);
  DriveFolder().clear();
}

// A finding: libFuzzer reports the input that led here.
[[noreturn]] inline void Finding() {
  RemoveDriveFolder();
  __builtin_trap();
}

inline void MakeEmptyDiagram() {
  if (InitObjectStore()) MakeRootStubs();
}

// Releases everything the last input left, handles included.
inline void ResetDiagram() {
  SetTeardown(1);
  ReleaseBlock(BLOCK_ROOT, 1);
  SetTeardown(0);
  MakeEmptyDiagram();
  ClearShownMessageBoxes();
}

inline BlockNum AddPage() {
  BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  SetBlockField(page, SEL_PAGE_NUMBER, 1);
  for (int i = 0; i < 4; ++i)
    NewBlock(page, POS_LAST);
  return page;
}

inline void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool EmptyDirectory(const char* path) {
  DIR* dir = opendir(path);
  if (!dir) return false;
  int entries = 0;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++entries;
  closedir(dir);
  return entries == 0;
}

// The store over a fresh drive, caching `cacheSize` blocks; the corpus directory
// (the first argument that is no option) is seeded when it is empty.
inline void Start(int* argc, char*** argv, bool pageFiles, int cacheSize = 20) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char pattern[] = "/tmp/vezeze-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  std::string drive = pattern;
  // Registered before the store starts, so that it runs after the store's own
  // clean-up at exit.
  DriveFolder() = drive;
  std::atexit(RemoveDriveFolder);
  mkdir((drive + "/WINDOWS").c_str(), 0700);
  PutFile(drive + "/WINDOWS/WIN.INI", {});
  std::ofstream(drive + "/WINDOWS/WIN.INI") << "[Zozadi]\r\nCacheSize=" << cacheSize << "\r\n";
  setenv("ZOZADI_DRIVES", ("C=" + drive).c_str(), 1);
  unsetenv("ZOZADI_WINDIR");
  setenv("TMP", drive.c_str(), 1);
  OpenObjectStore();
  InitHandles();
  InstallFormatServices();
  MakeEmptyDiagram();

  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    if (arg[0] == '-' || !EmptyDirectory(arg)) continue;
    namespace fb = format_builder;
    std::string dir = arg;
    std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
    std::vector<fb::Block> f = fb::SampleDiagram(fb::ByteCodedPicture());
    if (!pageFiles) {
      PutFile(dir + "/native.dsd", fb::DiagramFile(d, false));
      PutFile(dir + "/foreign.dsd", fb::DiagramFile(f, true));
      PutFile(dir + "/v12.dsd", fb::DiagramFile(d, false, {}, 12));
    } else {
      std::vector<fb::Block> pd, pf;
      for (const fb::Block& k : d)
        if (k.number >= 6) pd.push_back(k);
      for (const fb::Block& k : f)
        if (k.number >= 6) pf.push_back(k);
      PutFile(dir + "/native.dsp", fb::PageFile(pd, false));
      PutFile(dir + "/foreign.dsp", fb::PageFile(pf, true));
    }
    break;
  }
}

// Puts the input into C:\FUZZ.DSD and opens it for reading.
inline int16_t OpenInput(const uint8_t* data, size_t size) {
  if (FileCreate("C:\\FUZZ.DSD") != FILE_OK) std::abort();
  int16_t file = 0;
  if (FileOpen("C:\\FUZZ.DSD", &file) != FILE_OK) std::abort();
  for (size_t done = 0; done < size;) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(size - done, 32768));
    if (FileWrite(file, &n, data + done) != FILE_OK) std::abort();
    done += n;
  }
  FileSeek(file, SEEK_FROM_START, 0);
  return file;
}

// Names the first block that differs between two snapshots, for the report.
inline void PrintDifference(const std::vector<std::string>& written,
                            const std::vector<std::string>& back) {
  std::fprintf(stderr, "read back: %zu blocks written, %zu read\n", written.size(), back.size());
  for (size_t i = 0; i < written.size() && i < back.size(); ++i)
    if (written[i] != back[i]) {
      std::fprintf(stderr, "written: %s\nread:    %s\n", written[i].c_str(), back[i].c_str());
      return;
    }
}

// Writes the diagram as it is now and reads it back: what the reader accepted, the
// writer must write so that it is accepted again with the same tree.
inline void WriteAndReadBack() {
  FileCreate("C:\\BACK.DSD");
  int16_t file = 0;
  if (FileOpen("C:\\BACK.DSD", &file) != FILE_OK) std::abort();
  if (!WriteDiagram(file)) Finding();
  // Taken after writing: the writer first drops what the scratch holder kept.
  std::vector<std::string> written = format_tree::Snapshot();
  FileSeek(file, SEEK_FROM_START, 0);
  int16_t version = 0;
  int16_t result = ReadDiagramContents(file, &version);
  FileClose(file);
  if (result != 0) {
    std::fprintf(stderr, "read back: refused with %d\n", result);
    Finding();
  }
  std::vector<std::string> back = format_tree::Snapshot();
  if (back != written) {
    PrintDifference(written, back);
    Finding();
  }
}

}  // namespace format_fuzz
