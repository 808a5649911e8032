#pragma once

#include <QByteArray>
#include <QString>
#include <sys/resource.h>

namespace halvane::testing {

// The file's bytes, to show that a refused command left it as it was.
QByteArray fileBytes(const QString& path);

// Cuts the file to half its length, as an interrupted copy leaves it.
void cutShort(const QString& path);

// Flips the bytes that point to the first row of table, which must fit in
// one page, as a failing disk sector would. Nothing but a read of that table
// or a check of the whole file notices.
void damageTablePage(const QString& databasePath, const QString& table);

// Fills the file's last page with bytes no page starts with, as a failing disk
// sector would: the rows stored there, the last of a table written in order,
// cannot be read.
void damageLastPage(const QString& databasePath);

// Files of this process cannot grow past a few bytes while it lives, as on a
// full disk; the write fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

// This process can hold no more files open than the limit while it lives, as
// a login's `ulimit -n` sets it (1024 on a standard Debian login); an open
// past it fails with EMFILE.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t files);
    ~OpenFileLimit();
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    // The limit that lets this process open no file more.
    static rlim_t reachedNow();

private:
    rlimit m_saved{};
};

} // namespace halvane::testing
