#include "import/QbxmlValues.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Text.h"

#include <QRegularExpression>
#include <cmath>

namespace halvane {

double qbxmlNumber(const QString& text, const char* element)
{
    static const QRegularExpression form(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    if (form.match(text).hasMatch()) {
        const double value = text.trimmed().toDouble();
        if (std::isfinite(value))
            return value;
    }
    throw Failure(QStringLiteral("QuickBooks sent \"%1\" as %2, which is not a number.")
                      .arg(leftChars(text, 40), QLatin1String(element)));
}

QDate qbxmlDate(const QString& text, const char* element)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Failure(QStringLiteral("QuickBooks sent \"%1\" as %2, which is not a date.")
                          .arg(leftChars(text, 40), QLatin1String(element)));
    return date;
}

QString trimmedWithLengthWarning(Operator& op, const QString& received, bool warn,
                                 const QString& warning, const QString& title)
{
    const QString trimmed = trimmedBlanks(received);
    constexpr qsizetype longest = 30;
    if (warn && trimmed.size() > longest && leftChars(trimmed, longest).size() < trimmed.size())
        op.inform(warning + received, title);
    return trimmed;
}

} // namespace halvane
