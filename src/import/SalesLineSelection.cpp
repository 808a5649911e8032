#include "import/SalesLineSelection.h"

#include "core/Session.h"
#include "core/Text.h"
#include "import/StagingBatch.h"

namespace halvane {

namespace {

// The quantity and select character tests; a selected line loses its select character.
bool passesSelection(const Settings& settings, LineValues& line)
{
    if (line.itemQty == 0)
        return false;
    if (settings.SELECT_ITEMS) {
        if (lastChar(line.itemDesc) != settings.SELECT_CHARACTER)
            return false;
        const QString withoutMark = chopLastChar(line.itemDesc);
        if (!withoutMark.isEmpty()) // a lone select character stays
            line.itemDesc = withoutMark;
    }
    return true;
}

bool passesGroupTest(const Settings& settings, const LineValues& line)
{
    const QString group = trimmedBlanks(settings.GROUP_SELECT);
    return group.isEmpty() || line.itemGroup.toUpper() == group.toUpper();
}

} // namespace

bool selectSalesLine(const Settings& settings, LineValues& line, StagingBatch& batch)
{
    return passesSelection(settings, line) && addMyItem(settings, line, batch);
}

bool wouldBeStaged(const Settings& settings, LineValues line)
{
    return passesSelection(settings, line) && passesGroupTest(settings, line);
}

bool addMyItem(const Settings& settings, const LineValues& line, StagingBatch& batch)
{
    if (!passesGroupTest(settings, line))
        return false;
    batch.addSalesLine(line);
    return true;
}

} // namespace halvane
