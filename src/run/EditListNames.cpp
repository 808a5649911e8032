#include "run/EditListNames.h"

#include "reports/EditLists.h"

namespace halvane {

namespace {

// The captions of the window's menu entries, by entry name.
const QList<std::pair<QString, QString>> menuCaptions{
    {QStringLiteral("mnuAll"), QStringLiteral("All Items (Detail)")},
    {QStringLiteral("mnuItemsFound"), QStringLiteral("Items Found")},
    {QStringLiteral("mnuItems"), QStringLiteral("Items Not Found")},
    {QStringLiteral("mnuAllC"), QStringLiteral("All Customers (Detail)")},
    {QStringLiteral("mnuCust"), QStringLiteral("Customers Not Found")},
    {QStringLiteral("mnuIFound"), QStringLiteral("Inventory Found")},
    {QStringLiteral("mnuINot"), QStringLiteral("Inventory Not Found")},
};

QString captionOf(const QString& menuEntry)
{
    for (const auto& [entry, caption] : menuCaptions)
        if (entry == menuEntry)
            return caption;
    qFatal("No caption for the edit list of %s", qPrintable(menuEntry));
}

} // namespace

const QList<NamedEditList>& namedEditLists()
{
    static const QList<NamedEditList> lists = [] {
        QList<NamedEditList> named;
        for (const EditList& list : editLists())
            named.append({captionOf(list.menuEntry), list.reportFile, list.formula});
        named.append({QStringLiteral("Customer List"), customerListReport, QString()});
        return named;
    }();
    return lists;
}

std::optional<NamedEditList> editListNamed(const QString& name)
{
    for (const NamedEditList& list : namedEditLists())
        if (list.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return list;
    return std::nullopt;
}

} // namespace halvane
