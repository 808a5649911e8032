#include "import/ItemNames.h"

#include "core/Text.h"

namespace halvane {

QString getItemName(const QString& fullName, qint32 levels)
{
    if (levels == 0)
        return leftChars(fullName, 30);
    return fullName.mid(fullName.lastIndexOf(QLatin1Char(':')) + 1);
}

QString getItemGroup(const QString& fullName, qint32 levels)
{
    if (levels == 0)
        return {};
    const qsizetype colon = fullName.indexOf(QLatin1Char(':'));
    return colon < 0 ? fullName : fullName.left(colon);
}

} // namespace halvane
