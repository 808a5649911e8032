#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace halvane {

// Transaction dates a query selects; null ends are open.
struct DateRange {
    QDate from;
    QDate to;
    // A record whose date cannot be read is selected whatever the range:
    // dropping it would hide it from the operator.
    bool admits(const QDate& date) const;
    bool isOpen() const { return from.isNull() && to.isNull(); }
};

// What a query may select a record by besides its name.
struct RecordKeys {
    QDate date;          // TxnDate
    QString txnId;       // TxnID
    QDateTime modified;  // TimeModified
    QString deletedType; // TxnDelType of a deleted transaction's record
};

// Which records a query selects: by TxnID when it names any, whatever the
// rest; otherwise by date, by moment of modification (null ends open) and,
// for deleted transactions, by their types.
struct RecordFilter {
    DateRange range;
    QStringList txnIds;
    QDateTime modifiedFrom;
    QDateTime modifiedTo;
    QStringList deletedTypes;
    bool admits(const RecordKeys& keys) const;
    bool isOpen() const;
};

// The stand-in's company file, read once and kept while the file keeps its
// size and a modification time older than the reading. What is kept is where
// each record lies and its date, not its nodes: the records are read again
// from the file when a response prints them, one at a time, so a large
// company costs little memory between requests. A file that cannot be
// indexed so (see findRecordSpans) is held as a whole document instead.
class StandInCompany {
public:
    explicit StandInCompany(QString path);
    ~StandInCompany();
    StandInCompany(const StandInCompany&) = delete;
    StandInCompany& operator=(const StandInCompany&) = delete;

    // Begins a request: reads the file again when it changed. Throws Failure
    // when it cannot be read or is not well-formed.
    void refresh();
    // Ends a request: lets go of the file.
    void release();

    // The records so named anywhere in the company, in document order, that
    // the filter admits; with an open filter every one, undated ones too.
    std::vector<std::size_t> select(const char* recordName, const RecordFilter& filter);
    // The record a selected handle stands for: valid until the next call.
    pugi::xml_node record(std::size_t handle);
    // The record's text as stored, when printing it whole (as a response
    // prints records) gives that text and a line end; empty otherwise. Such a
    // record is copied rather than parsed. Valid until the next call.
    QByteArrayView storedPrint(std::size_t handle);

    // Bytes of the records a selection holds, as stored.
    qint64 storedSize(const std::vector<std::size_t>& handles) const;

private:
    struct IndexedRecord;
    struct Whole;

    void load();
    bool loadIndex(const QByteArray& text);
    void loadWhole(QByteArray text);
    // Reads the record's text into m_recordText; false when it is not there.
    bool readStored(std::size_t handle);
    [[noreturn]] void changedWhileRead();

    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    QDateTime m_readAt;                   // when the file was last read
    std::vector<IndexedRecord> m_records; // when indexed
    std::unique_ptr<Whole> m_whole;       // when held whole
    pugi::xml_document m_recordDocument;  // the record read last
    QByteArray m_recordText;
    std::unique_ptr<QFile> m_file; // open while a request reads records
};

} // namespace halvane
