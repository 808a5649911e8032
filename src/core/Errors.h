#pragma once

#include <QString>
#include <exception>

namespace halvane {

// A failure with a description the operator can read. Commands let it through;
// the command runner or a reader's error exit shows description().
class Failure : public std::exception {
public:
    explicit Failure(QString description)
        : m_description(std::move(description)), m_utf8(m_description.toUtf8())
    {
    }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// What went wrong with a database, so that callers and messages can tell a
// file another program holds from one that is damaged, a table that is absent
// and a row the engine would not take.
enum class DatabaseFault {
    Other,         // anything not named below
    InUse,         // busy or locked by another program or connection
    ReadOnly,      // the file or its folder may not be written
    CannotWrite,   // the disk is full or failed the write
    Damaged,       // the file is not a sound database
    MissingTable,  // the engine said the table does not exist
    MissingColumn, // a table lacks a column the program needs
    RefusedRow,    // a value or row broke a rule of the table
    // A database server's own faults:
    Unreachable,  // the server cannot be reached, or the connection was lost
    LoginRefused, // the server refused the login
    NoDataSource, // no ODBC data source or driver of that name
    Conflict,     // the server aborted the transaction for a conflict or deadlock
    MissingRight, // the server's login lacks a right on one of its objects
};

// The database engine failed an operation. The description names the file
// where the fault lies with the file; otherwise it is the engine's own text.
class DatabaseError : public Failure {
public:
    explicit DatabaseError(QString description, DatabaseFault fault = DatabaseFault::Other)
        : Failure(std::move(description)), m_fault(fault)
    {
    }
    DatabaseFault fault() const { return m_fault; }

private:
    DatabaseFault m_fault;
};

} // namespace halvane
