// Sealed copies in memory of files that Allegro opens by name, so that it reads exactly the bytes that were checked.
#include "memory_file.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include "safe_file.h"

int sealed_memory_file(const std::string &bytes)
{
    const int fd = memfd_create("slumberia", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (!write_all(fd, bytes) || ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string memory_file_path(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

int sealed_memory_copy(const std::string &bytes, std::string &path)
{
    const int fd = sealed_memory_file(bytes);
    if (fd < 0)
        return -1;
    // The name must lead to this very file: without /proc it leads nowhere, and a /proc of
    // another kind (a stand-in mounted over it) could lead elsewhere.
    path = memory_file_path(fd);
    struct stat by_fd, by_name;
    if (::fstat(fd, &by_fd) != 0 || ::stat(path.c_str(), &by_name) != 0 || by_fd.st_dev != by_name.st_dev ||
        by_fd.st_ino != by_name.st_ino) {
        ::close(fd);
        path.clear();
        return -1;
    }
    return fd;
}
