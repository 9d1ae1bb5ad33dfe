// Built into the test programs of a cross build only, which run under qemu-user. qemu 7.2 cannot
// clone a child with a pidfd (CLONE_PIDFD), yet it hands the waitid(P_PIDFD) probe to the host
// kernel, which answers it: Qt's QProcess then takes pidfds for granted and every start fails
// with EINVAL. This syscall() stands in for the C library's in the whole program and answers that
// probe as a kernel without pidfds does, so QProcess forks the classic way; every other call
// goes through to the C library.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>

extern "C" long syscall(long number, ...) {
    va_list args;
    va_start(args, number);
    long a[6];
    for (long& arg : a) arg = va_arg(args, long);
    va_end(args);
    if (number == SYS_waitid && a[0] == P_PIDFD) {
        errno = EINVAL;
        return -1;
    }
    using Syscall = long (*)(long, ...);
    static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    return next(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
