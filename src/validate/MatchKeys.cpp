#include "validate/MatchKeys.h"

#include "core/Numbers.h"
#include "core/Text.h"

namespace halvane {

namespace {

std::optional<double> numberOf(ItemMatch mode, const QString& itemName)
{
    const std::optional<double> number = localeNumber(itemName);
    if (!number || mode == ItemMatch::Upc)
        return number;
    const std::optional<qint32> whole = toInt32HalfEven(*number);
    return whole ? std::optional<double>(*whole) : std::nullopt;
}

} // namespace

double numberKey(double value)
{
    return value == 0 ? 0.0 : value;
}

std::optional<double> storedNumber(const QVariant& value)
{
    if (value.isNull()) // a null keeps its column's type
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

size_t qHash(const MatchKey& key, size_t seed)
{
    return key.number ? qHashMulti(seed, *key.number) : qHash(key.text, seed);
}

MatchKey customerKey(CustomerMatch mode, const QString& customerName)
{
    return {mode == CustomerMatch::Phone ? trimmedBlanks(customerName)
                                         : customerNameKey(customerName),
            std::nullopt};
}

const QString& matchedText(ItemMatch mode, const StagedItem& item)
{
    return mode == ItemMatch::Description ? item.description : item.itemName;
}

MatchKey itemKey(ItemMatch mode, const StagedItem& item)
{
    const QString& text = matchedText(mode, item);
    if (mode == ItemMatch::Description)
        return {text.toUpper(), std::nullopt};
    if (const auto number = numberOf(mode, text))
        return {QString(), numberKey(*number)};
    return {text, std::nullopt};
}

} // namespace halvane
