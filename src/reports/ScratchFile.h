#pragma once

#include <QDataStream>
#include <QFile>
#include <QTemporaryFile>

namespace halvane {

// A temporary file that keeps what a long report would otherwise hold in
// memory: records are appended at its end through out() and read back from
// any position already flushed through in(). It is removed when dropped.
// Fails with ReportError ScratchFailed when the temporary folder cannot take
// the file or give back what was written.
class ScratchFile {
public:
    ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    QDataStream& out() { return m_out; }
    // Where the next record appended will start.
    qint64 end() const { return m_file.pos(); }
    // Makes every record appended so far readable.
    void flush();

    // The stream positioned at a record that was flushed.
    QDataStream& in(qint64 position);
    // The stream where the last read ended (at first, the first record).
    QDataStream& in() { return m_in; }
    // Checks that the records just read came back whole.
    void checkRead();

private:
    [[noreturn]] void fail(const QString& what) const;

    QTemporaryFile m_file;
    QDataStream m_out;
    QFile m_reader; // a position of its own, so that reading never moves the writer
    QDataStream m_in;
};

} // namespace halvane
