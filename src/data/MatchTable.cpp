#include "data/MatchTable.h"

#include "core/Text.h"
#include "data/Database.h"
#include "data/HiddenKey.h"
#include "data/RowColumns.h"

#include <QDir>

namespace halvane {

namespace {

const QString matchTable = QStringLiteral("QB_Match");

QString kindLetter(MatchKind kind)
{
    return kind == MatchKind::Customer ? QStringLiteral("C") : QStringLiteral("I");
}

struct MatchRow {
    qint64 id;
    QString kind;
    QString mode;
    QString qbText;
    qint64 kelvoraNumber;
    QString madeAt;
};

const RowColumns<MatchRow> matchColumns{
    {"id", &MatchRow::id},
    {"kind", &MatchRow::kind},
    {"mode", &MatchRow::mode},
    {"qb_text", &MatchRow::qbText},
    {"kelvora_number", &MatchRow::kelvoraNumber},
    {"made_at", &MatchRow::madeAt},
};

} // namespace

EngineStatement matchTableCreation()
{
    return keyedTableCreation(matchTable,
                              QStringLiteral("kind TEXT NOT NULL, mode TEXT NOT NULL, qb_text TEXT "
                                             "NOT NULL, kelvora_number INTEGER NOT NULL, made_at "
                                             "TEXT"));
}

void addMatchTableWhereMissing(Database& staging)
{
    if (staging.columnsOf(matchTable)) {
        staging.requireColumns(matchTable, matchColumns.names());
        hasHiddenKey(staging, matchTable); // refuses an id that is something else
        return;
    }
    try {
        ImmediateWriteTransaction transaction(staging);
        staging.execute(staging.dialect().formOf(matchTableCreation()), {}, SqlFor::ThisEngine);
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 needs the table QB_Match for "
                           "remembered matches, and Halvane could not add it; the "
                           "file is unchanged. %2")
                .arg(QDir::toNativeSeparators(staging.location()), error.description()),
            error.fault());
    }
}

QList<RememberedMatch> rememberedMatches(Database& staging, MatchKind kind)
{
    // Rows written by other tools count too: the kind letter in either case,
    // told apart here because the engines name their text functions apart.
    const QList<MatchRow> rows =
        readRows(staging, matchColumns, QStringLiteral("from QB_Match order by id desc"));
    QList<RememberedMatch> matches;
    for (const MatchRow& row : rows) {
        if (trimmedBlanks(row.kind).toUpper() == kindLetter(kind))
            matches.append({row.id, kind, row.mode, row.qbText, row.kelvoraNumber, row.madeAt});
    }
    return matches;
}

void storeMatch(Database& staging, const RememberedMatch& match)
{
    staging.execute(
        QStringLiteral("insert into QB_Match (kind, mode, qb_text, kelvora_number, "
                       "made_at) values (?, ?, ?, ?, ?)"),
        {kindLetter(match.kind), match.mode, match.qbText, match.kelvoraNumber, match.madeAt});
}

void forgetMatch(Database& staging, qint64 id)
{
    staging.execute(QStringLiteral("delete from QB_Match where id = ?"), {id});
}

} // namespace halvane
