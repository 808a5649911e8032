#pragma once

#include <QString>

namespace halvane {

// What the administrator's .qwc file tells the Web Connector.
struct QwcOptions {
    QString appName;  // shown, and QuickBooks' name for the application
    QString url;      // the service's address
    QString userName; // the Web Connector sends it with the password
    QString ownerId;  // GUIDs in braces, made once per workspace and kept
    QString fileId;
    int everyMinutes = 60;
};

// The .qwc file's text; throws Failure when the address is one the Web
// Connector refuses (plain HTTP to any host but localhost).
QString qwcText(const QwcOptions& options);

} // namespace halvane
