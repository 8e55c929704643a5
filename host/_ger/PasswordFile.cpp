/*
 * Reads a password from the first line of a file, after checking through the open descriptor that
 * the file is regular, belongs to the process's effective user and gives no permission to others.
 * Each refusal, an empty first line included, goes through Refuse, which reports it against the
 * password_file setting of the database section.
 */
#include "PasswordFile.h"

#include "_rtl/HostSettings.h"
#include "_rtl/SystemReason.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The callers carry on as if a refusal ends them, so THostSettings::Refuse must not return.
[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    THostSettings::Refuse(
        QStringLiteral("database"), QStringLiteral("password_file"),
        QStringLiteral("o arquivo de senha \"%1\" não pode ser usado: %2").arg(path, reason));
}

QString OpenFailureReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("o arquivo não existe");
    case EACCES:
        return QStringLiteral("sem permissão para lê-lo");
    default:
        return SystemReason::DescribedCode(error);
    }
}

// The checks run on the open file itself, so that what is read is what was checked.
void CheckOwnerOnly(const QString& path, int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        Refuse(path, SystemReason::DescribedCode(errno));
    if (!S_ISREG(status.st_mode))
        Refuse(path, QStringLiteral("não é um arquivo comum"));
    if (status.st_uid != ::geteuid())
        Refuse(path, QStringLiteral("pertence a outro usuário"));
    // Mode 0644 leaves 044 under this mask and is refused; 0600 and 0400 leave 0 and pass. The
    // message shows the mode in octal.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        Refuse(path, QStringLiteral("dá permissão ao grupo ou a outros usuários (modo %1); deixe-o só para "
                                    "o dono, com chmod 600")
                         .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')));
}
} // namespace

QString ReadPasswordFile(const QString& path) {
    // Non-blocking, so that a named pipe in its place is refused instead of waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Refuse(path, OpenFailureReason(errno));
    QFile file;
    // Once opened, the QFile owns the descriptor and closes it, also when a check throws; after a
    // failed open it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Refuse(path, SystemReason::Described(file.errorString()));
    }
    CheckOwnerOnly(path, fd);
    QByteArray firstLine = file.readLine();
    // Cuts one line end, "\n" or "\r\n"; blanks stay part of the password.
    if (firstLine.endsWith('\n'))
        firstLine.chop(1);
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    if (firstLine.isEmpty())
        Refuse(path, QStringLiteral("não contém a senha na primeira linha"));
    return QString::fromUtf8(firstLine);
}
