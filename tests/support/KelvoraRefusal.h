#pragma once

#include <QString>

namespace halvane {
class Database;
}

namespace halvane::testing {

// A trigger in Kelvora that refuses the rows of one statement as a full disk
// would, with the engine's error "disk full", on a file or on a server; taken
// out again when this is destroyed or by lift().
class KelvoraRefusal {
public:
    // timing is "before insert" or "before delete"; condition, where given,
    // limits the refusal to the rows it holds for ("new.invoice_number = 2").
    KelvoraRefusal(Database& kelvora, const QString& timing, const QString& table,
                   const QString& condition = {});
    ~KelvoraRefusal();
    KelvoraRefusal(const KelvoraRefusal&) = delete;
    KelvoraRefusal& operator=(const KelvoraRefusal&) = delete;
    void lift();

private:
    Database& m_kelvora;
    QString m_table;
    bool m_lifted = false;
};

} // namespace halvane::testing
