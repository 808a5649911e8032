#include "ReaderSandbox.h"

#include "FuzzInput.h"
#include "UnwatchedOperator.h"
#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "import/SalesLine.h"
#include "workspace/SchemaWriter.h"

#include <QList>

namespace halvane::fuzz {

namespace {

// The settings that take the readers down different paths: every line staged
// with both long-name warnings, or only the marked items of one item group,
// named by their last level.
QList<Settings> readingSetups()
{
    Settings everyLine;
    everyLine.WARNING_CUSTOMER = true;
    everyLine.WARNING_ITEM = true;
    Settings markedItemsOfOneGroup;
    markedItemsOfOneGroup.SELECT_ITEMS = true;
    markedItemsOfOneGroup.GROUP_SELECT = QStringLiteral("Hardware");
    markedItemsOfOneGroup.GROUP_LEVELS = 2;
    return {everyLine, markedItemsOfOneGroup};
}

} // namespace

ReaderSandbox::ReaderSandbox()
{
    ensureQtRuntime();
    if (!m_dir.isValid())
        throw Failure(QStringLiteral("Cannot make a temporary folder: ") + m_dir.errorString());
    const QString path = m_dir.filePath(QStringLiteral("brimwell.mdb"));
    workspace::createStagingDatabase(path, Settings{});
    m_staging = std::make_unique<StagingStore>(path);
    // Nothing here must survive a power cut; a disk sync per input would
    // only slow the fuzzing down.
    m_staging->database().execute(QStringLiteral("pragma synchronous = off"));
}

ReaderSandbox::~ReaderSandbox() = default;

void ReaderSandbox::read(ListResponseReader reader, const QByteArray& response)
{
    readEachWay([&](CommandContext& ctx) { reader(ctx, response); });
}

void ReaderSandbox::read(SalesResponseReader reader, const QByteArray& response)
{
    readEachWay([&](CommandContext& ctx) {
        LineValues line;
        reader(ctx, response, line);
    });
}

void ReaderSandbox::readEachWay(const std::function<void(CommandContext&)>& read)
{
    for (const Settings& settings : readingSetups()) {
        Session session;
        session.settings = settings;
        UnwatchedOperator op;
        CommandContext ctx{session, op, *m_staging, {}};
        read(ctx);
        emptyStagedTables();
    }
}

void ReaderSandbox::emptyStagedTables()
{
    for (const char* table : {"Brimwell", "QB_Customers", "QB_Inventory"})
        m_staging->database().execute(QStringLiteral("delete from ") + QLatin1String(table));
}

} // namespace halvane::fuzz
