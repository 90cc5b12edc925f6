// Preloaded into a program under test (LD_PRELOAD): the Nth call that
// changes a file fails, so a test can walk through every point at which a
// full or failing disk may stop a command.
//
//   POTTIVA_FAIL_AT=N         which call fails, counted from 1; unset or 0: none
//   POTTIVA_FAIL_ERRNO=name   ENOSPC (the default) or EIO
//   POTTIVA_FAIL_LOG=path     optional: each counted call is appended there
//
// The calls counted are write, pwrite and writev to a regular file, fsync,
// fdatasync, rename, ftruncate, and open of a file for writing (mkstemp
// included). Writes to terminals and pipes (the program's messages) are not
// counted, so the message about the failure still reaches the test.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// Counts the counted calls across every wrapper. fails() compares it with POTTIVA_FAIL_AT, so the
// first counted call is number 1.
static long g_count;

// Finds the libc function this wrapper hides. If it is missing the process aborts, so a wrapper
// never calls through a null pointer.
static void* next_symbol(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol)
        abort();
    return symbol;
}

// The variable is read at each failure. Any value but EIO, or no value, gives ENOSPC.
static int failure_errno(void)
{
    const char* name = getenv("POTTIVA_FAIL_ERRNO");
    if (name && strcmp(name, "EIO") == 0)
        return EIO;
    return ENOSPC;
}

static void note(const char* call, const char* what)
{
    // The real open and write are looked up directly, so writing the log is neither counted nor
    // failed. Through the wrappers, each log write to this regular file would call fails() again
    // and recurse.
    static ssize_t (*real_write)(int, const void*, size_t);
    const char* log = getenv("POTTIVA_FAIL_LOG");
    if (!log)
        return;
    if (!real_write)
        real_write = (ssize_t(*)(int, const void*, size_t))next_symbol("write");
    static int (*real_open)(const char*, int, ...);
    if (!real_open)
        real_open = (int (*)(const char*, int, ...))next_symbol("open");
    // The log is opened in append mode and closed again for each line, so no descriptor stays open
    // between calls. If it cannot be opened, the note is skipped.
    const int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[512];
    // Each line reads count, call and path, with the path empty for calls that have none; a rename
    // logs its target path.
    const int n = snprintf(line, sizeof line, "%ld %s %s\n", g_count, call, what ? what : "");
    // snprintf returns the untruncated length, so a line longer than the buffer is written cut to
    // 511 bytes.
    if (n > 0)
        (void)real_write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
    close(fd);
}

// Counts one call; true when this is the one to fail (errno is then set).
static int fails(const char* call, const char* what)
{
    // The count rises before the check, so later calls never match again. With POTTIVA_FAIL_AT=3,
    // the first two counted calls pass, the third returns -1 and every later one passes.
    ++g_count;
    note(call, what);
    const char* at = getenv("POTTIVA_FAIL_AT");
    // A value of 0 never matches, because counting starts at 1.
    if (!at || atol(at) != g_count)
        return 0;
    errno = failure_errno();
    return 1;
}

// The write family counts only regular files, so messages sent to terminals and pipes go through
// uncounted and leave g_count alone.
static int is_regular(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// O_RDONLY is zero, so a read-only open has none of these bits and is never counted. O_CREAT or
// O_APPEND alone is enough.
static int opens_for_writing(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

ssize_t write(int fd, const void* buf, size_t count)
{
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))next_symbol("write");
    // The regular-file test runs first, so a skipped write never advances the count.
    if (is_regular(fd) && fails("write", NULL))
        return -1;
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off_t))next_symbol("pwrite");
    if (is_regular(fd) && fails("pwrite", NULL))
        return -1;
    return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off_t))next_symbol("pwrite64");
    // Logged as "pwrite", so the log shows one name for both entry points.
    if (is_regular(fd) && fails("pwrite", NULL))
        return -1;
    return real(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt)
{
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real)
        real = (ssize_t(*)(int, const struct iovec*, int))next_symbol("writev");
    if (is_regular(fd) && fails("writev", NULL))
        return -1;
    return real(fd, iov, iovcnt);
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))next_symbol("fsync");
    // fsync and fdatasync are counted on any descriptor, not only on regular files.
    if (fails("fsync", NULL))
        return -1;
    return real(fd);
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))next_symbol("fdatasync");
    if (fails("fdatasync", NULL))
        return -1;
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))next_symbol("rename");
    // The target path goes into the log, so a test can tell which rename was stopped.
    if (fails("rename", to))
        return -1;
    return real(from, to);
}

int ftruncate(int fd, off_t length)
{
    static int (*real)(int, off_t);
    if (!real)
        real = (int (*)(int, off_t))next_symbol("ftruncate");
    if (fails("ftruncate", NULL))
        return -1;
    return real(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    static int (*real)(int, off_t);
    if (!real)
        real = (int (*)(int, off_t))next_symbol("ftruncate64");
    // Logged as "ftruncate", the same name as the plain entry point.
    if (fails("ftruncate", NULL))
        return -1;
    return real(fd, length);
}

// The mode argument is read only when O_CREAT or O_TMPFILE says one was passed; otherwise 0 is
// forwarded. Paths under /dev/ are never counted, even when opened for writing.
#define OPEN_WRAPPER(name)                                                                                             \
    int name(const char* path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static int (*real)(const char*, int, ...);                                                                     \
        if (!real)                                                                                                     \
            real = (int (*)(const char*, int, ...))next_symbol(#name);                                                 \
        mode_t mode = 0;                                                                                               \
        if (flags & (O_CREAT | O_TMPFILE)) {                                                                           \
            va_list args;                                                                                              \
            va_start(args, flags);                                                                                     \
            mode = va_arg(args, mode_t);                                                                               \
            va_end(args);                                                                                              \
        }                                                                                                              \
        if (opens_for_writing(flags) && strncmp(path, "/dev/", 5) != 0 && fails(#name, path))                          \
            return -1;                                                                                                 \
        return real(path, flags, mode);                                                                                \
    }

OPEN_WRAPPER(open)
OPEN_WRAPPER(open64)

#define OPENAT_WRAPPER(name)                                                                                           \
    int name(int dir, const char* path, int flags, ...)                                                                \
    {                                                                                                                  \
        static int (*real)(int, const char*, int, ...);                                                                \
        if (!real)                                                                                                     \
            real = (int (*)(int, const char*, int, ...))next_symbol(#name);                                            \
        mode_t mode = 0;                                                                                               \
        if (flags & (O_CREAT | O_TMPFILE)) {                                                                           \
            va_list args;                                                                                              \
            va_start(args, flags);                                                                                     \
            mode = va_arg(args, mode_t);                                                                               \
            va_end(args);                                                                                              \
        }                                                                                                              \
        if (opens_for_writing(flags) && strncmp(path, "/dev/", 5) != 0 && fails(#name, path))                          \
            return -1;                                                                                                 \
        return real(dir, path, flags, mode);                                                                           \
    }

OPENAT_WRAPPER(openat)
OPENAT_WRAPPER(openat64)

int mkstemp(char* pattern)
{
    // The pattern is logged before the real call fills it in, so the log shows the template rather
    // than the created name.
    static int (*real)(char*);
    if (!real)
        real = (int (*)(char*))next_symbol("mkstemp");
    if (fails("mkstemp", pattern))
        return -1;
    return real(pattern);
}
