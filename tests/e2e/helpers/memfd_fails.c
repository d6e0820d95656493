/* Preloaded into a program under test: memfd_create fails, with the errno named by
   SLUMBERIA_MEMFD_ERRNO ("ENOSYS", as on an older kernel or under a seccomp filter, or "EMFILE",
   as with no descriptor left). Everything else is the C library's own. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

int memfd_create(const char *name, unsigned int flags)
{
    const char *which = getenv("SLUMBERIA_MEMFD_ERRNO");
    (void)name;
    (void)flags;
    errno = which && strcmp(which, "EMFILE") == 0 ? EMFILE : ENOSYS;
    return -1;
}
