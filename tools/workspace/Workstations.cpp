#include "workspace/Workstations.h"

#include "core/Errors.h"
#include "workspace/CompanyFile.h"
#include "workspace/KelvoraSample.h"
#include "workspace/SalesSample.h"
#include "workspace/SampleCompany.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <algorithm>

namespace halvane::workspace {

QStringList createWorkstations(const QString& dir, const QString& dataPath,
                               const WorkstationsOptions& options)
{
    checkOptions(options.workspace);
    const WorkspaceOptions& sizes = options.workspace;
    const SampleCompany company(sizes.customers, sizes.items, sizes.seed, sizes.today);
    createKelvoraOnServer(dataPath);
    setUpServerForHalvane(dataPath);
    fillKelvoraDatabase(dataPath, company);

    Settings settings = workspaceSettings(sizes);
    settings.PM_PATH = dataPath;
    settings.DEDUCT_SALES = true;
    settings.PROCESS_INVENTORY = false;
    QStringList folders;
    for (qsizetype i = 0; i < options.salesSeeds.size(); ++i) {
        const QString folder = QDir(dir).filePath(QStringLiteral("workstation-%1").arg(i + 1));
        if (!QDir().mkpath(folder))
            throw Failure(QStringLiteral("Cannot create the folder %1.")
                              .arg(QDir::toNativeSeparators(folder)));
        createStagingDatabase(QDir(folder).filePath(QStringLiteral("brimwell.mdb")), settings);
        SalesSample sales(
            company, sizes.sales, options.salesSeeds[i], sizes.today,
            ItemShare{int(i) % std::max(options.itemShares, 1), std::max(options.itemShares, 1)});
        writeCompanyFile(QDir(folder).filePath(QStringLiteral("company.qbxml")), company, sales);
        folders << folder;
    }
    return folders;
}

} // namespace halvane::workspace
