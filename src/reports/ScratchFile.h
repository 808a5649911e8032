#pragma once

#include <QDataStream>
#include <QFile>
#include <QTemporaryFile>
#include <memory>

namespace halvane {

// A temporary file that keeps what a long report would otherwise hold in
// memory: records are appended at its end through out() and read back from
// any position already flushed through in(). It is removed when dropped.
// Fails with ReportError ScratchFailed when the temporary folder cannot take
// the file or give back what was written, naming the system's reason.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    QDataStream& out() { return m_out; }
    // Where the next record appended will start.
    qint64 end() const { return m_file->pos(); }
    // Makes every record appended so far readable.
    void flush();
    // Ends the appending, so that the file stays without an open descriptor
    // until it is read.
    void close();

    // The stream positioned at a record that was flushed.
    QDataStream& in(qint64 position);
    // The stream where the last read ended (at first, the first record).
    QDataStream& in();
    // Checks that the records just read came back whole.
    void checkRead();

private:
    void openReader();
    [[noreturn]] void fail(const QString& what, const QString& reason = {}) const;

    // A temporary file keeps its descriptor until it is dropped, even closed.
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_name;
    QDataStream m_out;
    QFile m_reader; // a position of its own, so that reading never moves the writer;
                    // opened at the first read
    QDataStream m_in;
};

} // namespace halvane
