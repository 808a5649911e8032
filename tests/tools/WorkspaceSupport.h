#pragma once

#include "workspace/Workspace.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace halvane::testing {

// The options of the workspace most tests read: sizes unlike the defaults, a
// fixed seed and a fixed today.
workspace::WorkspaceOptions fixedOptions();

// A workspace made with fixedOptions() once per test program; read only.
const QString& sharedWorkspace();

QByteArray fileBytes(const QString& path);

// company.qbxml of a workspace, parsed; fails the test when it does not parse.
void loadCompany(const QString& workspace, pugi::xml_document& document);

// The records of a response, e.g. records(doc, "CustomerQueryRs", "CustomerRet").
pugi::xpath_node_set records(const pugi::xml_document& document, const char* response,
                             const char* record);

QString textOf(const pugi::xml_node& node, const char* child);

} // namespace halvane::testing
