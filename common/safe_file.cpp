// Whole-or-nothing file writes for both programs: a temporary file in the same directory, renamed or linked into place.
#include "safe_file.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool write_all(int fd, const std::string &contents)
{
    const char *at = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, at, left);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        at += done;
        left -= static_cast<std::size_t>(done);
    }
    return true;
}

namespace {

// The directory part of path, with its '/': "./" for a bare name.
std::string directory_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Whether `name` is a temporary file of write_temporary ("<file>.<pid>.<attempt>.tmp") for a file
// named `file` (any file when `file` is empty) whose writing process has ended: killed, it left the
// file behind. A process that still runs may be writing it; so may this one.
bool stale_temporary(const std::string &name, const std::string &file)
{
    static const char ending[] = ".tmp";
    const std::size_t ending_size = sizeof(ending) - 1;
    if (name.size() <= ending_size || name.compare(name.size() - ending_size, ending_size, ending) != 0)
        return false;
    const std::string rest = name.substr(0, name.size() - ending_size);
    const std::size_t attempt_dot = rest.rfind('.');
    if (attempt_dot == std::string::npos || attempt_dot == 0)
        return false;
    const std::size_t pid_dot = rest.rfind('.', attempt_dot - 1);
    if (pid_dot == std::string::npos || pid_dot == 0)
        return false;
    const std::string pid_text = rest.substr(pid_dot + 1, attempt_dot - pid_dot - 1);
    const std::string attempt_text = rest.substr(attempt_dot + 1);
    for (const std::string &number : {pid_text, attempt_text})
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
    if (!file.empty() && rest.compare(0, pid_dot, file) != 0)
        return false;
    const long pid = std::strtol(pid_text.c_str(), nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Takes away the stale temporary files (stale_temporary) of `file` in `directory`, or of any file
// there when `file` is empty. Only regular files go; a failure changes nothing else.
void remove_stale_temporaries(const std::string &directory, const std::string &file)
{
    DIR *listing = ::opendir(directory.c_str());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        if (!stale_temporary(entry->d_name, file))
            continue;
        const std::string path = directory + entry->d_name;
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(listing);
}

// The stale temporary files of the file at path go before it is written anew.
void remove_stale_temporaries_of(const std::string &path)
{
    const std::string directory = directory_of(path);
    const std::string file = path.rfind('/') == std::string::npos ? path : path.substr(directory.size());
    if (!file.empty())
        remove_stale_temporaries(directory, file);
}

// Makes a temporary file beside path holding contents, its name into temp. The name never ends
// the way the programs' own files do (".qsv", ".map", ...), so no listing takes it for one.
bool write_temporary(const char *path, const std::string &contents, std::string &temp)
{
    // A file being replaced keeps its permissions.
    struct stat old_file;
    const bool replacing = ::stat(path, &old_file) == 0;
    // A name the directory does not hold yet, claimed with O_EXCL so that it is ours alone; the
    // file is made with the usual permissions (0666 less the umask), as fopen would make it.
    int fd = -1;
    for (unsigned attempt = 0; attempt < 1000 && fd < 0; attempt++) {
        char suffix[64];
        std::snprintf(suffix, sizeof(suffix), ".%ld.%u.tmp", static_cast<long>(getpid()), attempt);
        temp = std::string(path) + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    if (replacing)
        ::fchmod(fd, old_file.st_mode & 07777);
    bool written = write_all(fd, contents);
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written)
        ::unlink(temp.c_str());
    return written;
}

// The directory entry of a finished rename is made lasting too; a failure here loses nothing.
void sync_directory_of(const char *path)
{
    const int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a write is to replace: a symbolic link is followed, so that the file it names is
// replaced and the link stays. false when the name holds something other than a regular file (a
// directory, a device), which is never replaced.
bool file_to_replace(const char *path, std::string &target)
{
    target = path;
    struct stat info;
    if (::lstat(path, &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode)) {
        char *resolved = ::realpath(path, nullptr);
        if (!resolved)
            return false;
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &info) != 0)
            return false;
    }
    return S_ISREG(info.st_mode);
}

} // namespace

int replace_file(const char *path, const std::string &contents)
{
    std::string target;
    if (!file_to_replace(path, target))
        return 0;
    remove_stale_temporaries_of(target);
    std::string temp;
    if (!write_temporary(target.c_str(), contents, temp))
        return 0;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    sync_directory_of(target.c_str());
    return -1;
}

int create_new_file(const char *path, const std::string &contents)
{
    remove_stale_temporaries_of(path);
    std::string temp;
    if (!write_temporary(path, contents, temp))
        return 0;
    // link() gives the finished file the name only when no file holds it; it never replaces one.
    int linked = ::link(temp.c_str(), path) == 0 ? -1 : 0;
    const int link_error = errno;
    ::unlink(temp.c_str());
    if (!linked)
        return link_error == EEXIST ? new_file_taken : 0;
    sync_directory_of(path);
    return -1;
}

void remove_stale_temporaries_beside(const char *path)
{
    remove_stale_temporaries(directory_of(path), "");
}
