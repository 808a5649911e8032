#pragma once

#include <QString>

namespace halvane {

struct CommandContext;

// The QuickBooks company of the open company file as the server's record of
// exported lines names it: the CompanyName QuickBooks answers a CompanyQuery
// with, which every workstation opening that file reads alike and each
// branch's company gives as its own. Fails saying why when QuickBooks names
// none.
QString askCompanyName(CommandContext& ctx);

} // namespace halvane
