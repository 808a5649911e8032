#pragma once

#include <QString>

namespace halvane {

// A sum shown to the operator, who checks it by hand. Binary fractions leave
// noise in a sum (0.1 + 0.2 is 0.30000000000000004; 0.1 + 0.2 - 0.3 is not 0),
// so the text keeps only the digits within 15 significant digits of the
// largest value added or reached.
class RunningTotal {
public:
    void add(double value);
    // The shortest plain decimal form of the rounded sum: "3.3", "0", "-2.5".
    QString text() const;

private:
    double m_sum = 0;
    double m_largest = 0; // magnitude of the largest value added or reached
};

} // namespace halvane
