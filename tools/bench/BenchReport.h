#pragma once

#include "bench/BenchFigures.h"

#include <QJsonObject>
#include <QString>

namespace halvane::bench {

// The figures as a person reads them: the sizes, a table of the commands and
// each design choice as "X times faster".
QString benchReport(const BenchResults& results);

// The same figures for programs; seconds unrounded.
QJsonObject benchJson(const BenchResults& results);

// Fails (Failure) when the file cannot be written.
void writeJson(const QJsonObject& json, const QString& filePath);

} // namespace halvane::bench
