// Any text through the date, number and text helpers, checking what each
// promises. The first eight bytes also make a double, for the number helpers.
#include "FuzzInput.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "import/ItemNames.h"
#include "import/QbxmlValues.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace {

using namespace halvane;
using fuzz::propertyBroken;

void checkText(const QString& text)
{
    if (!text.contains(trimmedBlanks(text)))
        propertyBroken("trimming keeps a part of the text", text);
    if (chopLastChar(text) + lastChar(text) != text)
        propertyBroken("the last character and the rest make the text", text);
    for (qsizetype n : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(30)}) {
        if (!text.startsWith(leftChars(text, n)))
            propertyBroken("the first characters begin the text", text);
    }
    if (leftChars(text, text.size()) != text)
        propertyBroken("as many characters as code units are the whole text", text);
    for (qint32 levels : {0, 2}) {
        getItemName(text, levels);
        getItemGroup(text, levels);
    }
}

void checkNumber(double value, const QString& origin)
{
    if (!std::isfinite(value))
        return;
    const QString plain = plainNumber(value);
    if (plain.contains(QLatin1Char('e')) || localeNumber(plain) != value)
        propertyBroken("a plain number reads back as the same number", origin + " -> " + plain);
    if (const auto whole = toInt32HalfEven(value); whole && std::fabs(*whole - value) > 0.5)
        propertyBroken("rounding moves a number by half at most", origin);
}

void checkDate(const QString& text)
{
    const auto date = parseOperatorDate(text);
    if (!date || date->year() < 1000 || date->year() > 9999)
        return;
    if (parseOperatorDate(operatorDate(*date)) != date)
        propertyBroken("a date as the operator sees it reads back as the same date", text);
}

void checkQbxmlValues(const QString& text)
{
    try {
        checkNumber(qbxmlNumber(text, "Quantity"), text);
    } catch (const Failure&) {
    }
    try {
        qbxmlDate(text, "TxnDate");
    } catch (const Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureQtRuntime();
    // The same input gives the same result on every machine.
    QLocale::setDefault(QLocale::c());
    const QString text = fuzz::inputText(data, size);
    checkText(text);
    checkDate(text);
    if (const auto number = localeNumber(text))
        checkNumber(*number, text);
    checkQbxmlValues(text);
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkNumber(
            value,
            QStringLiteral("the double of the first eight bytes: %1").arg(value, 0, 'g', 17));
    }
    return 0;
}
