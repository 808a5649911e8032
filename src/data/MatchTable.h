#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>

namespace halvane {

enum class MatchKind { Customer, Item };

// A QuickBooks customer or item that the operator matched to a Kelvora record
// by hand, kept in QB_Match so that every later validation finds it.
struct RememberedMatch {
    qint64 id = 0;
    MatchKind kind = MatchKind::Customer;
    QString mode;   // the Cust_Validate or Item_Validate text in force when made
    QString qbText; // the staged text the mode looks up, as staged
    qint64 kelvoraNumber = 0;
    QString madeAt; // yyyy-mm-ddThh:mm:ss, local time
};

// Gives a staging file made before remembered matches the empty QB_Match
// table, and fails naming the column when an existing one lacks a column.
void addMatchTableWhereMissing(Database& staging);
// The statement, for each engine, that makes QB_Match.
EngineStatement matchTableCreation();

// The remembered matches of one kind, newest first.
QList<RememberedMatch> rememberedMatches(Database& staging, MatchKind kind);
void storeMatch(Database& staging, const RememberedMatch& match);
void forgetMatch(Database& staging, qint64 id);

} // namespace halvane
