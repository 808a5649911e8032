#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace halvane {

// What Halvane finds at a Data Path that names a database server, before the
// settings keep it: whether the server can be reached and read, whether
// Kelvora's tables are in its database, whether Halvane's set-up is beside them.
struct ServerCheck {
    bool reached = false;
    // Kelvora's database as messages name it, once reached.
    QString kelvora;
    // Why the server could not be reached, or read once reached, as the
    // commands say it; none when it could.
    std::optional<QString> fault;
    // Kelvora's tables that Halvane uses and the database lacks.
    QStringList missingTables;
    bool setUp = false;

    // Whether the commands can work with Kelvora there (the set-up is made
    // from a workspace whose settings name the server, so it may follow).
    bool usable() const { return reached && !fault && missingTables.isEmpty(); }
    // What was found, for the operator.
    QString findings() const;
};

// Reaches the server dataPath names and looks at what its database holds.
// Nothing is written there.
ServerCheck checkServer(const QString& dataPath);

} // namespace halvane
