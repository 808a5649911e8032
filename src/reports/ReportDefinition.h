#pragma once

#include "reports/SelectionFormula.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace halvane {

enum class ColumnAlignment { Left, Center, Right };

// How a stored value is written on the page.
enum class ValueFormat {
    Text,
    Date,    // mm/dd/yyyy
    Number,  // fixed decimals
    Kelvora, // a Kelvora customer or item number: whole, blank while 0 (not matched)
    Moment,  // an ISO date and time: the operator's date and the time to the minute
};

struct ReportColumn {
    QString name; // column of the source table
    QString heading;
    double width = 10; // share of the line, relative to the other columns
    ColumnAlignment alignment = ColumnAlignment::Left;
    ValueFormat format = ValueFormat::Text;
    int decimals = 0;

    bool operator==(const ReportColumn&) const = default;
};

struct ReportGroup {
    QString column;
    QString label; // shown before each group's value
    bool subtotals = false;
    // What each heading shows in place of the grouped value: these columns of
    // the group's first row, in their formats; the other fields are unused.
    QList<ReportColumn> heading;

    bool operator==(const ReportGroup&) const = default;
};

struct SortKey {
    QString column;
    bool descending = false;

    bool operator==(const SortKey&) const = default;
};

// The title, and the note where given, a report takes when the program
// selects its rows by formula: one file serving two lists is named for each.
struct SelectionTitle {
    SelectionFormula formula;
    QString title;
    QString note;

    bool operator==(const SelectionTitle&) const = default;
};

// One report definition file: what it reads and how it lays the rows out.
struct ReportDefinition {
    QString title;
    QString note;     // a line under the title telling the reader what the list is for
    QString database; // file name, relative to the working directory
    QString table;
    QList<ReportColumn> columns;
    std::optional<ReportGroup> group;
    QList<SortKey> sort;
    QStringList totals; // columns summed at each subtotal and at the end
    QString recordSingular = QStringLiteral("record");
    QString recordPlural = QStringLiteral("records");
    QList<SelectionTitle> selectionTitles;

    const ReportColumn* column(const QString& name) const;
    // Takes the title and note given for selection, if any.
    void nameFor(const SelectionFormula& selection);
    bool operator==(const ReportDefinition&) const = default;
};

// Reads a definition from its text. Fails with ReportError BrokenDefinition,
// naming the line, when the text does not follow the format.
ReportDefinition parseReportDefinition(const QString& text);

// Reads the definition file name, relative to the working directory, or the
// installed copy where the working directory has none (reportFilePath).
// Fails with ReportError FileNotFound, FileUnreadable or BrokenDefinition.
ReportDefinition readReportDefinition(const QString& name);

} // namespace halvane
