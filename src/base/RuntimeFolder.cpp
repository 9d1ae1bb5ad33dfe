#include "base/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
#define BRIVEL_XDG_RUNTIME 1
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef BRIVEL_XDG_RUNTIME
namespace {
// True when `path` is a folder itself (not a link to one), of this user, with no rights for
// anyone else; rights too wide on our own folder are narrowed. The temp folder is sticky, so
// nobody else can swap an entry of ours between the look and the change.
bool privateFolder(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 07777) == S_IRWXU || ::chmod(path.constData(), S_IRWXU) == 0;
}
}  // namespace
#endif

QString RuntimeFolder::ensure(const QString& tempBase) {
#ifdef BRIVEL_XDG_RUNTIME
    const QByteArray current = qgetenv("XDG_RUNTIME_DIR");
    if (!current.isEmpty()) return QString::fromLocal8Bit(current);
    const QString base = QDir::cleanPath(tempBase.isEmpty() ? QDir::tempPath() : tempBase);
    QByteArray path = QFile::encodeName(base + QStringLiteral("/brivel-runtime-%1").arg(::geteuid()));
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST) return {};
    if (!privateFolder(path)) {
        // Someone else holds the name: take a fresh one that only we can have made.
        path += "-XXXXXX";
        if (::mkdtemp(path.data()) == nullptr) return {};
    }
    qputenv("XDG_RUNTIME_DIR", path);
    return QFile::decodeName(path);
#else
    Q_UNUSED(tempBase);
    return {};
#endif
}
