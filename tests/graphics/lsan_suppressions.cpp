// Qt's font database keeps fontconfig's configuration for the life of the process;
// LeakSanitizer reports that as a leak at exit in every test that realises a font.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
