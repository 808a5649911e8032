#pragma once

#include "ScriptedOperator.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "export/UndoLastExport.h"

namespace halvane::testing {

// Undo Last Export on staging's workspace, as an operator who answers Yes to
// going ahead; that operator, for the boxes it saw. For test programs that
// link the export commands.
inline ScriptedOperator undoLastExportAnsweringYes(StagingStore& staging)
{
    Session session;
    session.settings = staging.getPath();
    ScriptedOperator op;
    op.answerYes();
    CommandContext ctx{session, op, staging, {}};
    undoLastExport(ctx);
    return op;
}

} // namespace halvane::testing
