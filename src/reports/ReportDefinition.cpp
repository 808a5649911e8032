#include "reports/ReportDefinition.h"

#include "reports/ReportError.h"
#include "reports/ReportLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace halvane {

namespace {

constexpr int maxDecimals = 6;

// A mistake on one line of a definition; the line number is added by the parser.
struct LineError {
    QString text;
};

QStringList fields(const QString& value, QChar separator)
{
    QStringList parts = value.split(separator);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

ColumnAlignment parseAlignment(const QString& text)
{
    const QString word = text.toLower();
    if (word == QLatin1String("left"))
        return ColumnAlignment::Left;
    if (word == QLatin1String("center"))
        return ColumnAlignment::Center;
    if (word == QLatin1String("right"))
        return ColumnAlignment::Right;
    throw LineError{QStringLiteral("alignment \"%1\" is not left, center or right").arg(text)};
}

void parseFormat(const QString& text, ReportColumn& column)
{
    static const QRegularExpression number(QStringLiteral("^number\\s+(\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString word = text.toLower();
    if (word == QLatin1String("text")) {
        column.format = ValueFormat::Text;
    } else if (word == QLatin1String("date")) {
        column.format = ValueFormat::Date;
    } else if (word == QLatin1String("kelvora")) {
        column.format = ValueFormat::Kelvora;
    } else if (word == QLatin1String("moment")) {
        column.format = ValueFormat::Moment;
    } else if (const auto match = number.match(text); match.hasMatch()) {
        column.format = ValueFormat::Number;
        column.decimals = match.captured(1).toInt();
        if (column.decimals > maxDecimals)
            throw LineError{QStringLiteral("a number shows at most %1 decimals").arg(maxDecimals)};
    } else {
        throw LineError{
            QStringLiteral("format \"%1\" is not text, date, moment, number N or kelvora")
                .arg(text)};
    }
}

ReportColumn parseColumn(const QString& value)
{
    const QStringList parts = fields(value, QLatin1Char('|'));
    if (parts.size() != 5)
        throw LineError{QStringLiteral("a column needs five fields: name | heading | width | "
                                       "alignment | format")};
    ReportColumn column;
    column.name = parts[0];
    column.heading = parts[1];
    if (column.name.isEmpty())
        throw LineError{QStringLiteral("the column has no name")};
    bool ok = false;
    column.width = parts[2].toDouble(&ok);
    if (!ok || !std::isfinite(column.width) || column.width <= 0)
        throw LineError{QStringLiteral("width \"%1\" is not a positive number").arg(parts[2])};
    column.alignment = parseAlignment(parts[3]);
    parseFormat(parts[4], column);
    return column;
}

// "column [format], ...": the format is text where it is left out.
QList<ReportColumn> parseHeading(const QString& value)
{
    static const QRegularExpression part(QStringLiteral("^(\\S+)(?:\\s+(.+))?$"));
    QList<ReportColumn> columns;
    for (const QString& text : fields(value, QLatin1Char(','))) {
        const auto match = part.match(text);
        if (!match.hasMatch())
            throw LineError{QStringLiteral("a heading column is missing in \"%1\"").arg(value)};
        ReportColumn column;
        column.name = match.captured(1);
        if (match.hasCaptured(2))
            parseFormat(match.captured(2), column);
        columns << column;
    }
    return columns;
}

ReportGroup parseGroup(const QString& value)
{
    const QStringList parts = fields(value, QLatin1Char('|'));
    if (parts.size() > 3 || parts[0].isEmpty())
        throw LineError{QStringLiteral("a group is written: column | label | heading columns")};
    ReportGroup group{parts[0], parts.value(1), false, {}};
    if (parts.size() == 3)
        group.heading = parseHeading(parts[2]);
    return group;
}

bool parseYesNo(const QString& value)
{
    const QString word = value.toLower();
    if (word == QLatin1String("yes"))
        return true;
    if (word == QLatin1String("no"))
        return false;
    throw LineError{QStringLiteral("\"%1\" is not yes or no").arg(value)};
}

QList<SortKey> parseSort(const QString& value)
{
    static const QRegularExpression key(QStringLiteral("^(\\S+)(?:\\s+(asc|desc))?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QList<SortKey> keys;
    for (const QString& part : fields(value, QLatin1Char(','))) {
        const auto match = key.match(part);
        if (!match.hasMatch())
            throw LineError{QStringLiteral("sort key \"%1\" is not: column [asc|desc]").arg(part)};
        keys << SortKey{match.captured(1),
                        match.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0};
    }
    return keys;
}

QStringList parseNames(const QString& value)
{
    const QStringList names = fields(value, QLatin1Char(','));
    if (names.contains(QString()))
        throw LineError{QStringLiteral("a column name is missing in \"%1\"").arg(value)};
    return names;
}

void parseRecords(const QString& value, ReportDefinition& definition)
{
    const QStringList words = fields(value, QLatin1Char(','));
    if (words.size() != 2 || words.contains(QString()))
        throw LineError{QStringLiteral("records is written: singular, plural")};
    definition.recordSingular = words[0];
    definition.recordPlural = words[1];
}

SelectionTitle parseSelectionTitle(const QString& value)
{
    const QStringList parts = fields(value, QLatin1Char('|'));
    if (parts.size() < 2 || parts.size() > 3 || parts[1].isEmpty())
        throw LineError{QStringLiteral("selected is written: formula | title | note")};
    const LineError noFormula{QStringLiteral("\"%1\" is no selection formula").arg(parts[0])};
    try {
        const std::optional<SelectionFormula> formula = parseSelectionFormula(parts[0]);
        if (!formula)
            throw noFormula;
        return {*formula, parts[1], parts.value(2)};
    } catch (const ReportError&) {
        throw noFormula;
    }
}

// The checks that need the whole file.
void checkComplete(const ReportDefinition& d, bool subtotals)
{
    const std::pair<const QString*, const char*> required[] = {
        {&d.title, "title"}, {&d.database, "database"}, {&d.table, "table"}};
    for (const auto& [value, key] : required) {
        if (value->isEmpty())
            throw ReportError(ReportErrorNumber::BrokenDefinition,
                              QStringLiteral("the key %1 is missing").arg(QLatin1String(key)));
    }
    if (d.columns.isEmpty())
        throw ReportError(ReportErrorNumber::BrokenDefinition,
                          QStringLiteral("the report lists no column"));
    double shares = 0;
    for (const ReportColumn& column : d.columns)
        shares += column.width;
    if (!std::isfinite(shares))
        throw ReportError(ReportErrorNumber::BrokenDefinition,
                          QStringLiteral("the column widths add up to more than a number holds"));
    if (subtotals && !d.group)
        throw ReportError(ReportErrorNumber::BrokenDefinition,
                          QStringLiteral("subtotals need a group"));
    for (const QString& total : d.totals) {
        const ReportColumn* column = d.column(total);
        if (!column || column->format != ValueFormat::Number)
            throw ReportError(
                ReportErrorNumber::BrokenDefinition,
                QStringLiteral("the total %1 is not a listed column of format number").arg(total));
    }
}

} // namespace

void ReportDefinition::nameFor(const SelectionFormula& selection)
{
    for (const SelectionTitle& named : std::as_const(selectionTitles)) {
        const SelectionFormula& formula = named.formula;
        if (formula.table.compare(selection.table, Qt::CaseInsensitive) == 0 &&
            formula.column.compare(selection.column, Qt::CaseInsensitive) == 0 &&
            formula.comparison == selection.comparison && formula.number == selection.number) {
            title = named.title;
            if (!named.note.isEmpty())
                note = named.note;
            return;
        }
    }
}

const ReportColumn* ReportDefinition::column(const QString& name) const
{
    for (const ReportColumn& c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

ReportDefinition parseReportDefinition(const QString& text)
{
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z]+)\\s*:(.*)$"));
    ReportDefinition definition;
    QStringList seen;
    bool subtotals = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        try {
            const auto match = keyLine.match(line);
            if (!match.hasMatch())
                throw LineError{QStringLiteral("expected key: value")};
            const QString key = match.captured(1).toLower();
            const QString value = match.captured(2).trimmed();
            if (value.isEmpty())
                throw LineError{QStringLiteral("%1 has no value").arg(key)};
            if (key != QLatin1String("column") && key != QLatin1String("selected")) {
                if (seen.contains(key))
                    throw LineError{QStringLiteral("%1 is given twice").arg(key)};
                seen << key;
            }
            if (key == QLatin1String("title"))
                definition.title = value;
            else if (key == QLatin1String("note"))
                definition.note = value;
            else if (key == QLatin1String("database"))
                definition.database = value;
            else if (key == QLatin1String("table"))
                definition.table = value;
            else if (key == QLatin1String("column"))
                definition.columns << parseColumn(value);
            else if (key == QLatin1String("group"))
                definition.group = parseGroup(value);
            else if (key == QLatin1String("subtotals"))
                subtotals = parseYesNo(value);
            else if (key == QLatin1String("sort"))
                definition.sort = parseSort(value);
            else if (key == QLatin1String("totals"))
                definition.totals = parseNames(value);
            else if (key == QLatin1String("records"))
                parseRecords(value, definition);
            else if (key == QLatin1String("selected"))
                definition.selectionTitles << parseSelectionTitle(value);
            else
                throw LineError{QStringLiteral("unknown key %1").arg(key)};
        } catch (const LineError& error) {
            throw ReportError(ReportErrorNumber::BrokenDefinition,
                              QStringLiteral("line %1: %2").arg(i + 1).arg(error.text));
        }
    }
    checkComplete(definition, subtotals);
    if (definition.group)
        definition.group->subtotals = subtotals;
    return definition;
}

ReportDefinition readReportDefinition(const QString& name)
{
    const QString fileName = reportFilePath(name);
    const QFileInfo info(fileName);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists())
        throw ReportError(ReportErrorNumber::FileNotFound,
                          QStringLiteral("The report file %1 was not found.").arg(shown));
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ReportError(ReportErrorNumber::FileUnreadable,
                          QStringLiteral("The report file %1 cannot be read.").arg(shown));
    try {
        return parseReportDefinition(QString::fromUtf8(file.readAll()));
    } catch (const ReportError& error) {
        throw ReportError(
            error.number(),
            QStringLiteral("The report file %1 is broken: %2.").arg(shown, error.description()));
    }
}

} // namespace halvane
