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

namespace {

// The form QuickBooks writes, read without the general date parser, which
// looks up the local time zone on every call: a large import reads hundreds of
// thousands of dates. Null for anything else.
QDate plainIsoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    int parts[3] = {};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return {};
            parts[part] = parts[part] * 10 + (text[i].unicode() - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

QDate qbxmlDate(const QString& text, const char* element)
{
    const QString trimmed = text.trimmed();
    QDate date = plainIsoDate(trimmed);
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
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
