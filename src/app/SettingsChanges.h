#pragma once

#include <QString>

namespace halvane {

struct Settings;

// What the settings dialog changed, each setting by its label there with its
// new value: "Changed: Data Path to "D:\Kelvora\"; Levels to 2." or "Nothing
// changed."
QString settingsChanges(const Settings& before, const Settings& after);

} // namespace halvane
