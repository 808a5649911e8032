#pragma once

#include <QString>
#include <QVariant>

namespace halvane {
class Database;
}

namespace halvane::testing {

// A new, empty Kelvora for one test, and the Data Path that reaches it
// (KelvoraStore opens it, Database opens kelvoraLocation of it). Normally
// Kelvora's file torvex.mdb in folder, made where missing, the Data Path being
// folder. Where HALVANE_TEST_KELVORA_SERVER names the connection file a test
// server wrote (tests/server/kelvora-server start), a new database of its own
// on that server instead, the Data Path "odbc:..." naming it; folder is then
// left alone. Throws when it cannot be made.
QString newKelvora(const QString& folder);

// Whether newKelvora puts Kelvora on a server in this run: tests whose subject
// is Kelvora's file itself skip then.
bool kelvoraOnServer();

// Whether Kelvora refuses value in one of its number columns, as a server's
// typed column refuses text that is no number; a SQLite file takes anything.
bool numberColumnRefuses(const QVariant& value);

// Where Kelvora is on a server, an export asks which QuickBooks company each
// staged line came from, which an import writes: from now on the lines a test
// stages by hand in staging name one, "Test Company". Nothing where Kelvora is
// a file.
void stampStagedLinesWithCompany(Database& staging);

// Drops the server databases newKelvora made in this process, for the end of
// the run; nothing where Kelvora is a file.
void dropServerKelvoras();

} // namespace halvane::testing
