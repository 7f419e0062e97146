// LeakSanitizer: fontconfig (Qt's font database) and D-Bus (Qt on a desktop) keep
// caches until the process ends, which read as leaks at exit. Only their own
// allocations are ignored. Compiled into every sanitized program that uses the
// display layer.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
