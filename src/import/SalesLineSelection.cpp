#include "import/SalesLineSelection.h"

#include "core/Session.h"
#include "core/Text.h"
#include "import/StagingBatch.h"

namespace halvane {

void selectSalesLine(const Settings& settings, LineValues& line, StagingBatch& batch)
{
    if (line.itemQty == 0)
        return;
    if (settings.SELECT_ITEMS) {
        if (lastChar(line.itemDesc) != settings.SELECT_CHARACTER)
            return;
        const QString withoutMark = chopLastChar(line.itemDesc);
        if (!withoutMark.isEmpty()) // a lone select character stays
            line.itemDesc = withoutMark;
    }
    addMyItem(settings, line, batch);
}

void addMyItem(const Settings& settings, const LineValues& line, StagingBatch& batch)
{
    const QString group = trimmedBlanks(settings.GROUP_SELECT);
    if (!group.isEmpty() && line.itemGroup.toUpper() != group.toUpper())
        return;
    batch.addSalesLine(line);
}

} // namespace halvane
