#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace halvane {

enum class Comparison { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// A record selection formula: {Table.Column} op number.
struct SelectionFormula {
    QString table;
    QString column;
    Comparison comparison = Comparison::Equal;
    QVariant number; // qlonglong for a whole number, double otherwise

    bool operator==(const SelectionFormula&) const = default;
};

// nullopt for an empty (or blank) formula, which selects every record. Fails
// with ReportError FormulaSyntax for anything but {Table.Column} op number,
// op one of = <> < > <= >=, blanks around each part allowed.
std::optional<SelectionFormula> parseSelectionFormula(const QString& text);

// The comparison as SQL writes it.
QString sqlOperator(Comparison comparison);

// The comparison in words for the page: "is", "is not", "is less than", ...
QString comparisonWords(Comparison comparison);

} // namespace halvane
