#pragma once

#include <QString>
#include <exception>

namespace halvane {

// A failure with a description the operator can read. Commands let it through;
// the command runner or a reader's error exit shows description().
class Failure : public std::exception {
public:
    explicit Failure(QString description)
        : m_description(std::move(description)), m_utf8(m_description.toUtf8()) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// The database engine refused an operation; the description is the engine's text.
class DatabaseError : public Failure {
public:
    using Failure::Failure;
};

} // namespace halvane
