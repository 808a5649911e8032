#pragma once

#include "bench/BenchFigures.h"

#include <QList>
#include <QString>

namespace halvane::bench {

// Prints every edit list in a child process of program of its own, so that
// each peak is the list's alone, or with firstPage only opens each in the
// preview until its first page shows. dir holds the staging file and the
// report definitions. Fails (Failure) when a child fails.
QList<EditListFigures> benchEditLists(const QString& program, const QString& dir, bool firstPage);

// The child's part: the figures of one list as one line on stdout. Returns
// the exit code.
int runEditListChild(const QString& dir, const QString& menuEntry, bool firstPage);

// The arguments that make the bench a child: this, then the folder, the menu
// entry, and firstPageOnly or anything else.
extern const QString editListChildArgument;
extern const QString firstPageOnly;

} // namespace halvane::bench
