#pragma once

namespace halvane {

struct LineValues;
struct Settings;
class StagingBatch;

// The selection every sales line read goes through: lines with a zero quantity
// and, with selected items only, lines whose description lacks the select
// character are dropped; the others reach addMyItem. True when the line was staged.
bool selectSalesLine(const Settings& settings, LineValues& line, StagingBatch& batch);

// Whether selectSalesLine would stage the line, which stays as it is.
bool wouldBeStaged(const Settings& settings, LineValues line);

// The group test, then one staged row; the reading frame counts it in lineCount
// once the batch is stored. True when the line was staged.
bool addMyItem(const Settings& settings, const LineValues& line, StagingBatch& batch);

} // namespace halvane
