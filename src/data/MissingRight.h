#pragma once

#include <QString>

namespace halvane {

// A right a database server said its login lacks, read from the server's own
// words: PostgreSQL's "permission denied for sequence item_tracking_id_seq",
// which names the object but not the right, and SQL Server's "The INSERT
// permission was denied on the object 'item_tracking', ...", which names both.
struct MissingRight {
    // "USAGE on the sequence item_tracking_id_seq"; empty when the words name
    // no object.
    QString what;
    // The administrator's guide's section whose statements grant it.
    QString section;
};

MissingRight missingRight(const QString& serverText);

} // namespace halvane
