#pragma once

#include "core/Errors.h"

namespace halvane {

// Why a report run failed. The operator sees only the number, so each number
// stands for one cause and never changes; resources/reports/report-format.md
// lists them.
enum class ReportErrorNumber {
    FileNotFound = 20501,
    FileUnreadable = 20502,
    BrokenDefinition = 20503,
    DataUnreachable = 20504,
    TableMissing = 20505,
    ColumnMissing = 20506,
    FormulaSyntax = 20507,
    FormulaTable = 20508,
    FormulaColumn = 20509,
    DataUnreadable = 20510,
    OutputFailed = 20511,
    ScratchFailed = 20512,
};

// A report that could not be produced. The description is for the developer
// and the tests; the operator is shown the number, and the advice where the
// fault lies outside the report and the operator can mend it.
class ReportError : public Failure {
public:
    ReportError(ReportErrorNumber number, QString description, QString advice = {})
        : Failure(std::move(description)), m_number(number), m_advice(std::move(advice))
    {
    }
    ReportErrorNumber number() const { return m_number; }
    int code() const { return int(m_number); }
    const QString& advice() const { return m_advice; }

private:
    ReportErrorNumber m_number;
    QString m_advice;
};

} // namespace halvane
