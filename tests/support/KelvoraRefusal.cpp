#include "KelvoraRefusal.h"

#include "data/Database.h"

namespace halvane::testing {

KelvoraRefusal::KelvoraRefusal(Database& kelvora, const QString& timing, const QString& table,
                               const QString& condition)
    : m_kelvora(kelvora), m_table(table)
{
    const QString when =
        condition.isEmpty() ? QString() : QStringLiteral(" when (%1)").arg(condition);
    if (kelvora.engine() != Engine::Server) {
        kelvora.execute(QStringLiteral("create trigger refused %1 on %2%3 begin select "
                                       "raise(abort, 'disk full'); end")
                            .arg(timing, table, when));
        return;
    }
    // The test server is PostgreSQL.
    kelvora.execute(QStringLiteral("create or replace function refused() returns trigger "
                                   "language plpgsql as $$ begin raise exception 'disk full'; "
                                   "end $$"));
    kelvora.execute(QStringLiteral("create trigger refused %1 on %2 for each row%3 execute "
                                   "function refused()")
                        .arg(timing, table, when));
}

KelvoraRefusal::~KelvoraRefusal()
{
    lift();
}

void KelvoraRefusal::lift()
{
    if (m_lifted)
        return;
    m_lifted = true;
    m_kelvora.execute(m_kelvora.engine() == Engine::Server
                          ? QStringLiteral("drop trigger refused on %1").arg(m_table)
                          : QStringLiteral("drop trigger refused"));
}

} // namespace halvane::testing
