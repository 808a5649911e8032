#include "import/SalesLineSelection.h"

#include "core/CommandContext.h"
#include "core/Session.h"
#include "core/Text.h"
#include "import/StagingBatch.h"

namespace halvane {

void selectSalesLine(CommandContext& ctx, StagingBatch& batch)
{
    LineValues& line = ctx.session.line;
    const Settings& settings = ctx.session.settings;
    if (line.itemQty == 0)
        return;
    if (settings.SELECT_ITEMS) {
        if (lastChar(line.itemDesc) != settings.SELECT_CHARACTER)
            return;
        const QString withoutMark = chopLastChar(line.itemDesc);
        if (!withoutMark.isEmpty()) // a lone select character stays
            line.itemDesc = withoutMark;
    }
    addMyItem(ctx, batch);
}

void addMyItem(CommandContext& ctx, StagingBatch& batch)
{
    const QString group = trimmedBlanks(ctx.session.settings.GROUP_SELECT);
    const LineValues& line = ctx.session.line;
    if (!group.isEmpty() && line.itemGroup.toUpper() != group.toUpper())
        return;
    batch.addSalesLine(line);
}

} // namespace halvane
