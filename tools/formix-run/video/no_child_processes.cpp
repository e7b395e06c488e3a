// The web build runs under Node, whose C library has no child processes: the
// calls that would reap one answer that the system cannot (the child starter
// itself answers ENOSYS there), so that a video (which needs ffmpeg) is
// refused with that reason before its run.
#include <errno.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern "C" {

pid_t wait4(pid_t, int*, int, struct rusage*) {
  errno = ECHILD;
  return -1;
}

int memfd_create(const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}

}  // extern "C"
