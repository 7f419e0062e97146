// LeakSanitizer: fontconfig keeps its configuration caches until the process
// ends, which reads as leaks. Only fontconfig's own allocations are ignored.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
