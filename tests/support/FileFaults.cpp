#include "FileFaults.h"

#include "data/Database.h"

#include <QFile>
#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace halvane::testing {

namespace {

// A b-tree page begins with its header, after the file header on page 1; the
// pointers to its cells follow.
constexpr qint64 fileHeaderSize = 100;
constexpr qint64 leafHeaderSize = 8;
constexpr qint64 cellPointerSize = 2;

qint64 singleNumber(Database& database, const QString& sql, const QVariantList& values = {})
{
    Statement query = database.prepare(sql).run(values);
    if (!query.next())
        throw std::runtime_error("no row for " + sql.toStdString());
    return query.value(0).toLongLong();
}

} // namespace

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void cutShort(const QString& path)
{
    QFile file(path);
    if (!file.resize(file.size() / 2))
        throw std::runtime_error("cannot cut " + path.toStdString());
}

void damageLastPage(const QString& databasePath)
{
    constexpr qint64 pageSize = 4096;
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 4 * pageSize ||
        !file.seek(file.size() - pageSize) ||
        file.write(QByteArray(pageSize, char(0xff))) != pageSize)
        throw std::runtime_error("cannot damage " + databasePath.toStdString());
}

void damageTablePage(const QString& databasePath, const QString& table)
{
    qint64 offset = 0;
    {
        Database database(databasePath);
        const qint64 page = singleNumber(
            database, QStringLiteral("select rootpage from sqlite_master where name = ?"), {table});
        const qint64 pageSize = singleNumber(database, QStringLiteral("pragma page_size"));
        offset = (page - 1) * pageSize + (page == 1 ? fileHeaderSize : 0) + leafHeaderSize;
    }
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset))
        throw std::runtime_error("cannot damage " + databasePath.toStdString());
    QByteArray pointer = file.read(cellPointerSize);
    for (char& byte : pointer)
        byte = char(~byte);
    file.seek(offset);
    file.write(pointer);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedSignal);
}

OpenFileLimit::OpenFileLimit(rlim_t files)
{
    getrlimit(RLIMIT_NOFILE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = files;
    setrlimit(RLIMIT_NOFILE, &limit);
}

OpenFileLimit::~OpenFileLimit()
{
    setrlimit(RLIMIT_NOFILE, &m_saved);
}

rlim_t OpenFileLimit::reachedNow()
{
    // A new file takes the lowest free number, and none at or past the limit is given.
    const int lowestFree = ::dup(STDERR_FILENO);
    if (lowestFree < 0)
        throw std::runtime_error("no file can be opened at all");
    ::close(lowestFree);
    return rlim_t(lowestFree);
}

} // namespace halvane::testing
