#include "core/CommandContext.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "import/ItemNames.h"
#include "import/QbxmlValues.h"
#include "import/ResponseFrame.h"
#include "import/ResponseReaders.h"
#include "import/StagingBatch.h"
#include "qbxml/XmlDocument.h"

namespace halvane {

namespace {

struct ItemValues {
    QString description, fullName, itemName, group, quantityText;
};

ItemValues readItem(CommandContext& ctx, const XmlNode& record)
{
    const Settings& settings = ctx.session.settings;
    ItemValues item;
    for (const XmlNode& child : record.childNodes()) {
        if (child.hasName(u"SalesDesc")) {
            item.description =
                leftChars(trimmedWithLengthWarning(ctx.op, child.text(), settings.WARNING_ITEM,
                                                   itemDescriptionWarning, itemDescriptionTitle),
                          30);
        } else if (child.hasName(u"FullName")) {
            item.fullName = trimmedBlanks(child.text());
            item.itemName = getItemName(item.fullName, settings.GROUP_LEVELS);
            item.group = getItemGroup(item.fullName, settings.GROUP_LEVELS);
        } else if (child.hasName(u"QuantityOnHand")) {
            item.quantityText = trimmedBlanks(child.text());
        }
    }
    return item;
}

// Whether the item is staged, and with which description: a group selection
// wants a positive quantity in exactly that group; selected items only wants
// the select character, which is removed as for sales lines so that
// description matching sees the same text on both.
bool selectItem(const Settings& settings, ItemValues& item, double quantity)
{
    if (!trimmedBlanks(settings.GROUP_SELECT).isEmpty())
        return quantity > 0 && item.group == settings.GROUP_SELECT;
    if (settings.SELECT_ITEMS) {
        if (lastChar(item.description) != settings.SELECT_CHARACTER)
            return false;
        const QString withoutMark = chopLastChar(item.description);
        if (!withoutMark.isEmpty())
            item.description = withoutMark;
    }
    return true;
}

} // namespace

bool readInventoryResponse(CommandContext& ctx, const QByteArray& response)
{
    return readResponse(
        ctx, response, u"ItemInventoryQueryRs", u"ItemInventoryRet", ctx.session.retrievedCount,
        [&](const XmlNode& record, StagingBatch& batch) {
            ItemValues item = readItem(ctx, record);
            const double quantity = qbxmlNumber(item.quantityText, "QuantityOnHand");
            if (!selectItem(ctx.session.settings, item, quantity))
                return;
            batch.addInventoryItem(item.description, item.fullName, item.itemName, quantity);
        });
}

} // namespace halvane
