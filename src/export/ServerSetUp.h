#pragma once

namespace halvane {

struct CommandContext;
class Database;

// Whether the server database holds Halvane's own tables
// (resources/halvane-server.sql).
bool hasServerSetUp(Database& server);

// Makes Halvane's own tables on server, all in one transaction.
void makeServerSetUp(Database& server);

// The set-up command: makes Halvane's own tables, in the schema halvane, on
// the server the settings' Data Path names, all in one transaction, and says
// what it made. Where they are already there it changes nothing and says so;
// a Data Path that names a folder fails.
void setUpServer(CommandContext& ctx);

} // namespace halvane
