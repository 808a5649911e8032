/*
 * Keeps one temporary file open twice, once for appending and once for reading, each with its own
 * position and data stream. Records go from the writer's buffer to the file at flush(), and only
 * then can the reader see them. Failures on either side end in the same ScratchFailed error.
 */
#include "reports/ScratchFile.h"

#include "reports/ReportError.h"

#include <QDir>

namespace halvane {

ScratchFile::ScratchFile()
    : m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("halvane-report-XXXXXX")))
{
    if (!m_file.open())
        fail(QStringLiteral("cannot be made"));
    // The unique name exists only once the temporary file is open, so the reader is opened second.
    m_reader.setFileName(m_file.fileName());
    if (!m_reader.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot be read"));
    m_out.setDevice(&m_file);
    m_in.setDevice(&m_reader);
    // The file never leaves this process, so its numbers stay in the machine's order.
    m_out.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
    m_in.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
}

void ScratchFile::flush()
{
    // A stream keeps its first error, so this one check covers every record appended since the
    // file was made.
    if (m_out.status() != QDataStream::Ok || !m_file.flush())
        fail(QStringLiteral("cannot be written (%1)").arg(m_file.errorString()));
}

QDataStream& ScratchFile::in(qint64 position)
{
    // Records read one after another need no seek, as the reader already stands at the next one.
    if (m_reader.pos() != position && !m_reader.seek(position))
        fail(QStringLiteral("cannot be read (%1)").arg(m_reader.errorString()));
    return m_in;
}

void ScratchFile::checkRead()
{
    if (m_in.status() != QDataStream::Ok)
        fail(QStringLiteral("gave back less than was written"));
}

void ScratchFile::fail(const QString& what) const
{
    throw ReportError(ReportErrorNumber::ScratchFailed,
                      QStringLiteral("The report's temporary file %1 %2. Free some space in that "
                                     "folder and print the list again.")
                          .arg(QDir::toNativeSeparators(m_file.fileName()), what),
                      QStringLiteral("The temporary folder %1 could not hold the list while it was "
                                     "sorted and paged. Make sure it has free space and can be "
                                     "written, then print the list again.")
                          .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

} // namespace halvane
