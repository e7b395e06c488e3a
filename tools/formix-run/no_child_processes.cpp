// The web build runs under Node, whose C library has no child processes: the
// calls that would start and reap one answer that the system cannot, so that
// a video (which needs ffmpeg) is refused with that reason before its run.
#include <errno.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern "C" {

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                 char* const[], char* const[]) {
  return ENOSYS;
}

pid_t wait4(pid_t, int*, int, struct rusage*) {
  errno = ECHILD;
  return -1;
}

int memfd_create(const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}

}  // extern "C"
