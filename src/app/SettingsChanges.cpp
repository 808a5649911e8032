#include "app/SettingsChanges.h"

#include "core/Session.h"
#include "validate/KelvoraIndex.h"

#include <QStringList>

namespace halvane {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The entry of the dialog's list that a matching setting stands for.
QString itemModeEntry(const QString& setting)
{
    static const QString entries[] = {QStringLiteral("Description"),
                                      QStringLiteral("Name: SKU Number"),
                                      QStringLiteral("Name: UPC Number")};
    return entries[listPosition(itemMatch(setting))];
}

QString customerModeEntry(const QString& setting)
{
    static const QString entries[] = {QStringLiteral("Customer Name"),
                                      QStringLiteral("Name: Phone Number")};
    return entries[listPosition(customerMatch(setting))];
}

struct Setting {
    QString label;
    QString (*shown)(const Settings&);
};

// In the dialog's order.
const Setting settings[] = {
    {QStringLiteral("Data Path"), [](const Settings& s) { return quoted(s.PM_PATH); }},
    {QStringLiteral("Deduct Sales From Kelvora Inventory"),
     [](const Settings& s) { return onOff(s.DEDUCT_SALES); }},
    {QStringLiteral("Retrieve / Process Quickbooks Inventory"),
     [](const Settings& s) { return onOff(s.PROCESS_INVENTORY); }},
    {QStringLiteral("Group Select"), [](const Settings& s) { return quoted(s.GROUP_SELECT); }},
    {QStringLiteral("Levels"), [](const Settings& s) { return QString::number(s.GROUP_LEVELS); }},
    {QStringLiteral("Item Validate By"),
     [](const Settings& s) { return itemModeEntry(s.ITEM_VALIDATE); }},
    {QStringLiteral("Customer Validate By"),
     [](const Settings& s) { return customerModeEntry(s.CUST_VALIDATE); }},
    {QStringLiteral("Customer > 30 Warning On"),
     [](const Settings& s) { return onOff(s.WARNING_CUSTOMER); }},
    {QStringLiteral("Item Desc > 30 Warning On"),
     [](const Settings& s) { return onOff(s.WARNING_ITEM); }},
    {QStringLiteral("Selected Items Only"),
     [](const Settings& s) { return onOff(s.SELECT_ITEMS); }},
    {QStringLiteral("Select Character"),
     [](const Settings& s) { return quoted(s.SELECT_CHARACTER); }},
};

} // namespace

QString settingsChanges(const Settings& before, const Settings& after)
{
    QStringList changes;
    for (const Setting& setting : settings) {
        const QString now = setting.shown(after);
        if (now != setting.shown(before))
            changes << setting.label + QStringLiteral(" to ") + now;
    }
    if (changes.isEmpty())
        return QStringLiteral("Nothing changed.");
    return QStringLiteral("Changed: ") + changes.join(QStringLiteral("; ")) + QLatin1Char('.');
}

} // namespace halvane
