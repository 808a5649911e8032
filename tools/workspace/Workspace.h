#pragma once

#include "core/Session.h"
#include "workspace/SalesSample.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace halvane::workspace {

struct WorkspaceOptions {
    int customers = 25;
    int items = 40;
    SalesSize sales;
    quint32 seed = 1;
    QDate today; // the last day sales are dated
    bool processInventory = true;
    bool stageGroupLines = false; // today's kit staged line by line
    bool force = false;           // replace the generated files of an existing workspace
    // A Data Path "odbc:..." naming an existing, empty server database that
    // gets Kelvora's tables in place of kelvora/torvex.mdb; empty for the file.
    QString kelvoraServer;
    // When valid, the company also as it stands after that day's edits in
    // QuickBooks (see SampleEdit), in editedCompanyFileName beside the other.
    QDate editedOn;
};

inline const QString editedCompanyFileName = QStringLiteral("company-edited.qbxml");

// The settings row of a new workspace: Kelvora's database in the folder
// "kelvora" beside the staging database (or the server options name),
// customers matched by name, items by description, both long-name warnings on.
Settings workspaceSettings(const WorkspaceOptions& options);

// The files a workspace is made of, relative to its folder.
QStringList workspaceFiles();

// Fails (Failure) with what to change when options cannot make a workspace.
void checkOptions(const WorkspaceOptions& options);

// Makes a workspace in dir, creating the folder when needed: the staging
// database, Kelvora's database (on the server first, when options name one),
// the QuickBooks company file (and its edited version when asked for) and
// the report definition files. The same
// options give the same files, byte for byte. Fails (Failure) when dir
// already holds one of these files, unless options.force is set.
void createWorkspace(const QString& dir, const WorkspaceOptions& options);

// Fails (Failure) when the server Data Path dataPath gives a password or an
// option that runs SQL or loads code, saying that option (such as
// "--kelvora-odbc") must leave it out.
void refuseUnsafeDataPath(const QString& dataPath, const char* option);

// Makes a workstation's workspace in dir, creating the folder when needed:
// the staging database alone, empty, its settings row naming Kelvora at
// dataPath (a folder, or a server "odbc:...") as the settings dialog stores
// it, the other settings those of a generated workspace. Fails (Failure),
// writing nothing, when dataPath is empty or unsafe, or dir already
// holds a staging database. Gives the Data Path as stored.
QString createEmptyWorkspace(const QString& dir, const QString& dataPath, bool processInventory);

} // namespace halvane::workspace
