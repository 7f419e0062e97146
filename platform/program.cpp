// Detached programs: a short-lived child starts the program and ends, so the
// program is nobody's child of ours to wait for.
#include "platform/program.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool ProgramAvailable(const char* path) {
  return path && path[0] == '/' && access(path, X_OK) == 0;
}

bool StartProgram(const char* path) {
  if (!ProgramAvailable(path)) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t program = 0;
    _exit(posix_spawn(&program, path, nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
