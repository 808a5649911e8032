#pragma once

#include "commands/Command.h"

#include <QList>
#include <QStringList>

namespace halvane {

// Every command of both programs, in the order halvane-run names its steps
// and then the window's own; the window places its entries as qbQuery.ui lays
// them out. A new command is a row here and its function.
const QList<Command>& commands();

// The step words halvane-run takes, each once, in the table's order.
QStringList stepWords();
// The first command the step word names (for "edit-list", the list's name
// picks among them); null for a word that is no step.
const Command* stepCommand(const QString& word);

// The edit lists a run can print: the seven of the Print Import Edit List
// menu, then the review window's customer list.
QList<const Command*> editListCommands();
// The edit list called name, in any letter case; null when there is none.
const Command* editListNamed(const QString& name);

} // namespace halvane
