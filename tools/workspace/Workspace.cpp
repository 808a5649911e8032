#include "workspace/Workspace.h"

#include "core/Errors.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "workspace/CompanyFile.h"
#include "workspace/KelvoraSample.h"
#include "workspace/ReportFiles.h"
#include "workspace/SampleCompany.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QFileInfo>

namespace halvane::workspace {

namespace {

const QString stagingFile = QStringLiteral("brimwell.mdb");
const QString kelvoraFolder = QStringLiteral("kelvora");
const QString kelvoraFile = QStringLiteral("kelvora/torvex.mdb");
const QString companyFile = QStringLiteral("company.qbxml");

void requireAtLeast(int value, int minimum, const char* option)
{
    if (value < minimum)
        throw Failure(QStringLiteral("--%1 must be at least %2 (it is %3).")
                          .arg(QLatin1String(option))
                          .arg(minimum)
                          .arg(value));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void clearGeneratedFiles(const QDir& dir, const WorkspaceOptions& options)
{
    const bool force = options.force;
    QStringList files = workspaceFiles();
    if (options.editedOn.isValid())
        files.append(editedCompanyFileName);
    for (const QString& name : std::as_const(files)) {
        if (!QFileInfo::exists(dir.filePath(name)))
            continue;
        if (!force)
            throw Failure(QStringLiteral("%1 already holds a workspace (%2). Choose another "
                                         "folder, or add --force to replace its generated files.")
                              .arg(shown(dir.path()), shown(name)));
        QFile file(dir.filePath(name));
        if (!file.remove())
            throw Failure(QStringLiteral("Cannot replace %1: %2")
                              .arg(shown(file.fileName()), file.errorString()));
    }
}

} // namespace

void refuseUnsafeDataPath(const QString& dataPath, const char* option)
{
    if (!namesServer(dataPath))
        return;
    const QString connection = serverConnectionString(dataPath);
    if (holdsPassword(connection))
        throw Failure(QStringLiteral("--%1 gives a password, which Halvane does not keep or "
                                     "send. Keep it in the ODBC data source or the driver's own "
                                     "password file (PostgreSQL: pgpass), or log in with the "
                                     "system's account (SQL Server: Trusted_Connection=yes), and "
                                     "leave it out here.")
                          .arg(QLatin1String(option)));
    if (const QString refused = refusedOption(connection); !refused.isEmpty())
        throw Failure(QStringLiteral("--%1 %2. %3")
                          .arg(QLatin1String(option), refused, refusedOptionAdvice()));
}

Settings workspaceSettings(const WorkspaceOptions& options)
{
    Settings settings;
    settings.PM_PATH = options.kelvoraServer.isEmpty() ? kelvoraFolder : options.kelvoraServer;
    settings.DEDUCT_SALES = false;
    settings.PROCESS_INVENTORY = options.processInventory;
    settings.SELECT_ITEMS = false;
    settings.SELECT_CHARACTER = QStringLiteral("*");
    settings.ITEM_VALIDATE = QStringLiteral("0");
    settings.CUST_VALIDATE = QStringLiteral("0");
    settings.GROUP_LEVELS = 0; // and no group selection: Select_Group stays null
    settings.WARNING_CUSTOMER = true;
    settings.WARNING_ITEM = true;
    settings.STAGE_GROUP_LINES = options.stageGroupLines;
    return settings;
}

QStringList workspaceFiles()
{
    return QStringList{stagingFile, kelvoraFile, companyFile} + reportFileNames();
}

void checkOptions(const WorkspaceOptions& options)
{
    requireAtLeast(options.customers, minimumCustomers(), "customers");
    requireAtLeast(options.items, minimumItems(), "items");
    requireAtLeast(options.sales.invoices, 1, "invoices");
    requireAtLeast(options.sales.linesPerInvoice, 1, "lines-per-invoice");
    if (!options.today.isValid())
        throw Failure(QStringLiteral("--today must be a date written yyyy-mm-dd."));
    // Edits made before a sale was entered would come before its creation.
    if (!options.editedOn.isNull() && !(options.editedOn > options.today))
        throw Failure(QStringLiteral("--edited-on must be a date written yyyy-mm-dd after "
                                     "--today (%1).")
                          .arg(options.today.toString(Qt::ISODate)));
}

void createWorkspace(const QString& dirPath, const WorkspaceOptions& options)
{
    checkOptions(options);
    const QDir dir(dirPath);
    const QString folder = options.kelvoraServer.isEmpty() ? kelvoraFolder : QStringLiteral(".");
    if (!dir.mkpath(folder))
        throw Failure(
            QStringLiteral("Cannot create the folder %1.").arg(shown(dir.filePath(folder))));
    clearGeneratedFiles(dir, options);

    const SampleCompany company(options.customers, options.items, options.seed, options.today);
    // The server is the likelier to refuse: it goes before any file is written.
    if (!options.kelvoraServer.isEmpty()) {
        createKelvoraOnServer(options.kelvoraServer);
        setUpServerForHalvane(options.kelvoraServer);
        fillKelvoraDatabase(options.kelvoraServer, company);
    }
    createStagingDatabase(dir.filePath(stagingFile), workspaceSettings(options));
    if (options.kelvoraServer.isEmpty()) {
        createKelvoraDatabase(dir.filePath(kelvoraFile));
        fillKelvoraDatabase(dir.filePath(kelvoraFile), company);
    }
    SalesSample sales(company, options.sales, options.seed, options.today);
    writeCompanyFile(dir.filePath(companyFile), company, sales);
    if (options.editedOn.isValid()) {
        SalesSample sameSales(company, options.sales, options.seed, options.today);
        writeCompanyFile(dir.filePath(editedCompanyFileName), company, sameSales, options.editedOn);
    }
    copyReportFiles(dir.path());
}

QString createEmptyWorkspace(const QString& dirPath, const QString& dataPath, bool processInventory)
{
    if (dataPath.trimmed().isEmpty())
        throw Failure(QStringLiteral("--data-path takes the folder of Kelvora's torvex.mdb, or "
                                     "odbc: and the data source or connection string of "
                                     "Kelvora's database on a server."));
    refuseUnsafeDataPath(dataPath.trimmed(), "data-path");
    const QDir dir(dirPath);
    const QString staging = dir.filePath(stagingFile);
    // Another workstation's staged lines and settings are never replaced.
    if (QFileInfo::exists(staging))
        throw Failure(QStringLiteral("%1 already exists: that folder holds a workspace. Choose "
                                     "another folder for the new one; nothing was written.")
                          .arg(shown(staging)));
    if (!dir.mkpath(QStringLiteral(".")))
        throw Failure(QStringLiteral("Cannot create the folder %1.").arg(shown(dir.path())));
    WorkspaceOptions options;
    options.processInventory = processInventory;
    Settings settings = workspaceSettings(options);
    settings.PM_PATH = normalisedDataPath(dataPath);
    createStagingDatabase(staging, settings);
    return settings.PM_PATH;
}

} // namespace halvane::workspace
