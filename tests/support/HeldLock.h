#pragma once

#include <QProcess>
#include <QString>

namespace halvane::testing {

// Another process holding a lock on a database file, for as long as this lives.
class HeldLock {
public:
    enum Kind {
        Shared,    // writers can write but not commit
        Exclusive, // nobody else can write
    };
    // Returns once the lock is held; throws when it cannot be taken.
    HeldLock(const QString& file, Kind kind);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    QProcess m_holder;
};

} // namespace halvane::testing
