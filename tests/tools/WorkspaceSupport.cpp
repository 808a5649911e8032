/*
 * Makes one workspace with fixed options, on first use, and gives tests short ways to read its
 * files and its parsed company. Failures here are recorded in the running test rather than thrown.
 */
#include "WorkspaceSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvane::testing {

workspace::WorkspaceOptions fixedOptions()
{
    workspace::WorkspaceOptions options;
    options.customers = 30;
    options.items = 45;
    options.sales.invoices = 40;
    options.sales.linesPerInvoice = 3;
    options.seed = 20240315;
    options.today = QDate(2024, 3, 15);
    return options;
}

const QString& sharedWorkspace()
{
    // Declared before path, whose initialiser needs it; the folder lasts until the program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        workspace::createWorkspace(dir.filePath(QStringLiteral("shared")), fixedOptions());
        return dir.filePath(QStringLiteral("shared"));
    }();
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // The failure doesn't return, so the caller goes on with empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

void loadCompany(const QString& workspace, pugi::xml_document& document)
{
    const QByteArray path = QFile::encodeName(workspace + QStringLiteral("/company.qbxml"));
    const pugi::xml_parse_result result = document.load_file(path.constData());
    // A fatal assertion leaves this function alone, not the calling test.
    ASSERT_TRUE(result) << result.description() << " at offset " << result.offset;
}

pugi::xpath_node_set records(const pugi::xml_document& document, const char* response,
                             const char* record)
{
    const std::string query = std::string("/QBXML/QBXMLMsgsRs/") + response + "/" + record;
    return document.select_nodes(query.c_str());
}

QString textOf(const pugi::xml_node& node, const char* child)
{
    // A missing child and an empty one both give an empty string.
    return QString::fromUtf8(node.child(child).text().get());
}

} // namespace halvane::testing
