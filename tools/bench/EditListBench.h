#pragma once

#include "bench/BenchFigures.h"

#include <QList>
#include <QString>

namespace halvane::bench {

// Prints every edit list in a child process of program of its own, so that
// each peak is the list's alone. dir holds the staging file and the report
// definitions. Fails (Failure) when a child fails.
QList<EditListFigures> benchEditLists(const QString& program, const QString& dir);

// The child's part: the figures of one list as one line on stdout. Returns
// the exit code.
int runEditListChild(const QString& dir, const QString& menuEntry);

// The argument that makes the bench a child.
extern const QString editListChildArgument;

} // namespace halvane::bench
