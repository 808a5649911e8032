#pragma once

#include <QList>
#include <QVariant>

namespace halvane {

struct CommandOutcome;
class ExportJournal;
class Operator;

// A staged customer, its values as the engine gives them, nulls included, so
// that Kelvora gets what was staged.
struct StagedCustomer {
    QVariant name;
    QVariant address;
    QVariant city;
    QVariant state;
    QVariant zip;
};

// A customer export that Halvane stopped during after Kelvora's commit, and
// that the journal settled as exported afterwards, ended without its operator
// seeing it end, so the staged customers are likely to be exported again.
// Where the newest customer export in the journal is such an export, the
// staged customers it wrote (found by their values, each once) are named and
// the operator is asked whether to write them again, No being the default;
// No takes them out of customers and needs attention. The number left out.
qsizetype leaveOutCustomersSettledAsSent(QList<StagedCustomer>& customers, ExportJournal& journal,
                                         Operator& op, CommandOutcome& outcome);

} // namespace halvane
