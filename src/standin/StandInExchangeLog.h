#pragma once

#include "core/RequestProcessor.h"

#include <QByteArray>
#include <QString>

namespace halvane {

// The stand-in's record of every request and response. A log that cannot be
// written never stops an exchange: the operator is told once, and told again
// only after the log has been written in between.
class StandInExchangeLog {
public:
    explicit StandInExchangeLog(QString path) : m_path(std::move(path)) {}

    void append(const QString& heading, const QByteArray& text, const ProcessorNotice& notice);

private:
    // The reason the entry could not be written; empty when it was.
    QString write(const QString& heading, const QByteArray& text) const;

    QString m_path;
    bool m_failing = false;
};

} // namespace halvane
