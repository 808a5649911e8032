#include "reports/ScratchFile.h"

#include "reports/ReportError.h"

#include <QDir>
#include <cerrno>

namespace halvane {

namespace {

// What the operator can do about the system's reason: too many open files is
// no full disk.
QString remedy(const QString& reason)
{
    const auto is = [&reason](int code) { return reason == qt_error_string(code); };
    if (is(EMFILE) || is(ENFILE))
        return QStringLiteral("The system lets no more files be open at once: close other "
                              "programs, or raise the limit of open files (ulimit -n), and print "
                              "the list again.");
    if (is(EACCES) || is(EPERM) || is(EROFS) || is(ENOENT))
        return QStringLiteral("Make sure that folder is there and can be written, then print the "
                              "list again.");
    return QStringLiteral("Free some space in that folder and print the list again.");
}

} // namespace

ScratchFile::ScratchFile()
    : m_file(std::make_unique<QTemporaryFile>(
          QDir(QDir::tempPath()).filePath(QStringLiteral("halvane-report-XXXXXX"))))
{
    if (!m_file->open())
        fail(QStringLiteral("cannot be made"), m_file->errorString());
    m_name = m_file->fileName();
    // Removed here when dropped, since close() drops the temporary file first.
    m_file->setAutoRemove(false);
    m_out.setDevice(m_file.get());
    m_in.setDevice(&m_reader);
    // The file never leaves this process, so its numbers stay in the machine's order.
    m_out.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
    m_in.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
}

ScratchFile::~ScratchFile()
{
    m_reader.close();
    m_file.reset();
    QFile::remove(m_name);
}

void ScratchFile::flush()
{
    // A write the system cuts short gives no reason; the next one gives it.
    const bool flushed = m_file->flush() || m_file->flush();
    if (!flushed || m_out.status() != QDataStream::Ok)
        fail(QStringLiteral("cannot be written"), m_file->errorString());
}

void ScratchFile::close()
{
    flush();
    m_out.setDevice(nullptr);
    m_file.reset();
}

void ScratchFile::openReader()
{
    if (m_reader.isOpen())
        return;
    m_reader.setFileName(m_name);
    if (!m_reader.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot be read"), m_reader.errorString());
}

QDataStream& ScratchFile::in()
{
    openReader();
    return m_in;
}

QDataStream& ScratchFile::in(qint64 position)
{
    openReader();
    if (m_reader.pos() != position && !m_reader.seek(position))
        fail(QStringLiteral("cannot be read"), m_reader.errorString());
    return m_in;
}

void ScratchFile::checkRead()
{
    if (m_in.status() != QDataStream::Ok)
        fail(QStringLiteral("gave back less than was written"));
}

void ScratchFile::fail(const QString& what, const QString& reason) const
{
    const QString folder = QDir::toNativeSeparators(QDir::tempPath());
    // A file that could not be made has no name yet: its folder names it.
    const QString file =
        m_name.isEmpty() ? QStringLiteral("in %1").arg(folder) : QDir::toNativeSeparators(m_name);
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    throw ReportError(ReportErrorNumber::ScratchFailed,
                      QStringLiteral("The report's temporary file %1 %2%3. %4")
                          .arg(file, what, because, remedy(reason)),
                      QStringLiteral("The temporary folder %1 could not hold the list while it was "
                                     "sorted and paged%2. %3")
                          .arg(folder, because, remedy(reason)));
}

} // namespace halvane
