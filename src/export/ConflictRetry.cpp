#include "export/ConflictRetry.h"

#include <QRandomGenerator>
#include <QThread>

namespace halvane {

void retryOnConflict(const std::function<void()>& attempt)
{
    for (int tried = 1;; ++tried) {
        try {
            attempt();
            return;
        } catch (const UnretryableConflict&) {
            throw;
        } catch (const DatabaseError& error) {
            if (error.fault() != DatabaseFault::Conflict)
                throw;
            if (tried == conflictAttempts)
                throw DatabaseError(
                    error.description() +
                        QStringLiteral(" Halvane tried it %1 times, and it was stopped each "
                                       "time: other workstations are busy with the same rows, "
                                       "so let a minute pass first.")
                            .arg(conflictAttempts),
                    DatabaseFault::Conflict);
        }
        // A few tens of milliseconds: a workstation's export holds its locks about as long.
        QThread::msleep(QRandomGenerator::global()->bounded(20, 60) * tried);
    }
}

} // namespace halvane
