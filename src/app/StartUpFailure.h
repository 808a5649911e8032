#pragma once

#include <QString>
#include <memory>

class QMessageBox;

namespace halvane {

// The box that tells the operator why the program cannot start, with the
// exclamation icon that every error of the program carries.
std::unique_ptr<QMessageBox> startUpFailureBox(const QString& description);

// What start-up failed with and, when folder holds no staging file, where to
// start the program instead.
QString startUpFailureText(const QString& description, const QString& folder);

} // namespace halvane
