/*
 * Checks the text of an SQL statement for wording that Access does not take, without running it.
 * Quoted parts are blanked first, and both later checks read that blanked text. A table of
 * patterns then looks for SQLite-style wording anywhere in the statement, while a second pass cuts
 * CREATE TABLE and ALTER TABLE ... ADD into column definitions and looks up their types. Findings
 * come back as readable messages, pattern matches before column types.
 */
#include "AccessSql.h"

#include <QRegularExpression>

namespace halvane::testing {

namespace {

// The statement with its texts and quoted names blanked, so that only its
// own words are looked at.
QString withoutQuotedParts(const QString& sql)
{
    // A doubled quote stays inside its literal, so 'it''s' is one match and not two.
    static const QRegularExpression quoted(
        QStringLiteral(R"('(?:[^']|'')*'|"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`)"));
    QString words = sql;
    // A word is left in place of the quoted part because columns are read by position: [unit
    // price] CURRENCY becomes x CURRENCY, so the type is still the second word.
    words.replace(quoted, QStringLiteral("x"));
    return words;
}

// The pattern is a regular expression and the problem is the text shown when it matches. Rules are
// reported in table order.
struct Forbidden {
    const char* pattern;
    const char* problem;
};

// Each pattern is matched case-insensitively against the statement's own words.
const Forbidden forbidden[] = {
    {R"((:|\$)[a-z_]\w*|(?<!@)@(?!@)\w+|\?\d+)", "a parameter other than '?'"},
    {R"(\b(limit|offset)\b)", "LIMIT or OFFSET"},
    {R"(\bif\s+(not\s+)?exists\b)", "IF [NOT] EXISTS"},
    {R"(\|\|)", "'||' to join texts (Access joins with '&')"},
    {R"(\bpragma\w*|\bsqlite_\w+|\browid\b|\blast_insert_rowid\b)",
     "a SQLite-only statement or name"},
    {R"(\b(printf|ifnull|coalesce|glob|collate|substr|instr)\b)",
     "a SQLite-only function or clause"},
    {R"(\bbegin\b|\bimmediate\b)", "SQLite's BEGIN (Access begins through ODBC)"},
    {R"((?<!\binner|\bleft|\bright|\bouter)\s+join\b)", "a join without INNER, LEFT or RIGHT"},
    {R"(\bis\s+(?!null\b|not\s+null\b))", "IS with a value (Access compares only IS NULL)"},
};

// Entries must be upper case, since the lookup is case-sensitive and the type is upper-cased
// before it. Lengths such as (50) are cut off first, so they don't belong here.
const QStringList accessTypes{
    QStringLiteral("COUNTER"),  QStringLiteral("AUTOINCREMENT"), QStringLiteral("INTEGER"),
    QStringLiteral("LONG"),     QStringLiteral("INT"),           QStringLiteral("SMALLINT"),
    QStringLiteral("SHORT"),    QStringLiteral("BYTE"),          QStringLiteral("DOUBLE"),
    QStringLiteral("FLOAT"),    QStringLiteral("REAL"),          QStringLiteral("SINGLE"),
    QStringLiteral("CURRENCY"), QStringLiteral("MONEY"),         QStringLiteral("DECIMAL"),
    QStringLiteral("NUMERIC"),  QStringLiteral("TEXT"),          QStringLiteral("VARCHAR"),
    QStringLiteral("CHAR"),     QStringLiteral("MEMO"),          QStringLiteral("LONGTEXT"),
    QStringLiteral("DATETIME"), QStringLiteral("DATE"),          QStringLiteral("TIME"),
    QStringLiteral("BIT"),      QStringLiteral("YESNO"),         QStringLiteral("LOGICAL"),
    QStringLiteral("BINARY"),   QStringLiteral("LONGBINARY"),    QStringLiteral("GUID"),
};

// The column definitions of a create table or an added column: "name TYPE ...".
QStringList columnDefinitions(const QString& words)
{
    // The greedy group runs to the last closing parenthesis, so those of TEXT(50) stay inside it.
    // The dot must match line breaks for statements written over several lines.
    static const QRegularExpression createTable(
        QStringLiteral(R"(^\s*create\s+table\s+\S+\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression addColumn(
        QStringLiteral(R"(^\s*alter\s+table\s+\S+\s+add\s+(?:column\s+)?(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tableConstraint(
        QStringLiteral(R"(^\s*(constraint|primary|unique|foreign|check)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = createTable.match(words);
    if (!match.hasMatch())
        match = addColumn.match(words);
    if (!match.hasMatch())
        return {};
    // Commas inside a definition's parentheses (TEXT(50), DECIMAL(10, 2)) do not part columns.
    QStringList definitions{QString()};
    // For "name TEXT(50), price DECIMAL(10, 2)" the first comma is met at depth 0 and starts a new
    // definition; the second is met at depth 1 and is kept, giving two definitions.
    int depth = 0;
    for (const QChar c : match.captured(1)) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c == QLatin1Char(',') && depth == 0)
            definitions << QString();
        else
            definitions.last() += c;
    }
    // Table constraints go, or PRIMARY KEY (a, b) would read as a column named PRIMARY of type
    // KEY. The match is anchored at the start, so "id COUNTER PRIMARY KEY" stays.
    definitions.removeIf(
        [&](const QString& definition) { return tableConstraint.match(definition).hasMatch(); });
    return definitions;
}

QStringList columnTypeProblems(const QString& words)
{
    QStringList problems;
    for (const QString& definition : columnDefinitions(words)) {
        const QStringList parts = definition.simplified().split(QLatin1Char(' '));
        const QString name = parts.value(0);
        // value(1) yields an empty string when a definition has only a name, so a missing type is
        // reported as unknown rather than read out of range.
        const QString type = parts.value(1).section(QLatin1Char('('), 0, 0).toUpper();
        if (!accessTypes.contains(type))
            problems << QStringLiteral("the column %1 has a type Access does not know: '%2'")
                            .arg(name, parts.value(1));
        else if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 &&
                 type != QLatin1String("COUNTER"))
            problems << QStringLiteral("the hidden key id is %1, not COUNTER").arg(type);
    }
    return problems;
}

} // namespace

// An empty result means that no rule matched. Each pattern adds at most one message, for its first
// match, however often it occurs.
QStringList accessSqlProblems(const QString& sql)
{
    const QString words = withoutQuotedParts(sql);
    QStringList problems;
    for (const Forbidden& rule : forbidden) {
        const QRegularExpression pattern(QString::fromLatin1(rule.pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = pattern.match(words);
        // Trimming matters for the join rule, whose match includes the white space before the
        // word.
        if (match.hasMatch())
            problems << QStringLiteral("%1 ('%2')")
                            .arg(QString::fromLatin1(rule.problem), match.captured().trimmed());
    }
    return problems + columnTypeProblems(words);
}

} // namespace halvane::testing
