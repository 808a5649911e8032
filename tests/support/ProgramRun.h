#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace halvane::testing {

// How a program run as a process of its own ended: its exit code (-1 when it
// crashed) and what it wrote.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// How process ended, once it has.
ProgramRun endOf(QProcess& process);

// program with arguments as a process of its own, waited for up to timeoutMs.
ProgramRun
runToEnd(const QString& program, const QStringList& arguments, int timeoutMs,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace halvane::testing
