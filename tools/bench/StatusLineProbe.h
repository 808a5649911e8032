#pragma once

#include "bench/BenchFigures.h"

namespace halvane::bench {

class BenchWorkspace;

// Runs Import Data again with the program's status line on a shown label that
// counts its paints. Boxes are answered unseen, so only status writes paint.
StatusLineFigures importWithStatusLine(BenchWorkspace& workspace);

} // namespace halvane::bench
