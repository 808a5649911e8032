/*
 * Turns the text of a selection formula into its table, column, comparison and number, and turns a
 * comparison back into SQL or into words. One table of symbols and words serves both directions,
 * so what is parsed and what is written out cannot drift apart.
 */
#include "reports/SelectionFormula.h"

#include "reports/ReportError.h"

#include <QRegularExpression>

namespace halvane {

namespace {

struct ComparisonText {
    Comparison comparison;
    QLatin1StringView symbol;
    QLatin1StringView words;
};

// Each value of Comparison needs an entry here, since textOf() treats a missing one as
// unreachable.
constexpr ComparisonText comparisons[] = {
    {Comparison::Equal, QLatin1StringView("="), QLatin1StringView("is")},
    {Comparison::NotEqual, QLatin1StringView("<>"), QLatin1StringView("is not")},
    {Comparison::Less, QLatin1StringView("<"), QLatin1StringView("is less than")},
    {Comparison::Greater, QLatin1StringView(">"), QLatin1StringView("is greater than")},
    {Comparison::LessOrEqual, QLatin1StringView("<="), QLatin1StringView("is at most")},
    {Comparison::GreaterOrEqual, QLatin1StringView(">="), QLatin1StringView("is at least")},
};

const ComparisonText& textOf(Comparison comparison)
{
    for (const ComparisonText& text : comparisons) {
        if (text.comparison == comparison)
            return text;
    }
    Q_UNREACHABLE();
}

} // namespace

std::optional<SelectionFormula> parseSelectionFormula(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The number needs a digit on at least one side of the point: "5", "5." and ".5" pass, "." and
    // "1e3" do not. Names take only ASCII letters, digits and underscores, and cannot start with a
    // digit.
    static const QRegularExpression formula(QStringLiteral(
        "^\\s*\\{([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\}\\s*(<>|<=|>=|=|<|>)\\s*"
        "([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))\\s*$"));
    const auto match = formula.match(text);
    if (!match.hasMatch())
        throw ReportError(ReportErrorNumber::FormulaSyntax,
                          QStringLiteral("The selection formula \"%1\" is not of the form "
                                         "{Table.Column} op number.")
                              .arg(text));
    SelectionFormula result;
    result.table = match.captured(1);
    result.column = match.captured(2);
    for (const ComparisonText& c : comparisons) {
        if (match.captured(3) == c.symbol)
            result.comparison = c.comparison;
    }
    const QString number = match.captured(4);
    bool whole = false;
    // The conversion fails for a fraction and for a whole number beyond 64 bits, and both then
    // become doubles: "10" is kept as the integer 10, "10.0" as a double, and so is
    // 9223372036854775808.
    const qlonglong value = number.toLongLong(&whole);
    result.number = whole ? QVariant(value) : QVariant(number.toDouble());
    return result;
}

QString sqlOperator(Comparison comparison)
{
    return textOf(comparison).symbol;
}

QString comparisonWords(Comparison comparison)
{
    return textOf(comparison).words;
}

} // namespace halvane
