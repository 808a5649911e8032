#pragma once

namespace halvane {

struct CommandContext;
class StagingBatch;

// The selection every sales line read goes through: lines with a zero quantity
// and, with selected items only, lines whose description lacks the select
// character are dropped; the others reach addMyItem.
void selectSalesLine(CommandContext& ctx, StagingBatch& batch);

// The group test, then one staged row; the reading frame counts it in lineCount
// once the batch is stored.
void addMyItem(CommandContext& ctx, StagingBatch& batch);

} // namespace halvane
