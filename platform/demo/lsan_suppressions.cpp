// LeakSanitizer: fontconfig and D-Bus (used by Qt on a desktop) keep caches until
// the process ends, which reads as leaks. Only their own allocations are ignored.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
