#pragma once

#include <QString>
#include <memory>

class QMessageBox;

namespace halvane {

// The box that tells the operator why the program cannot start, with the
// exclamation icon that every error of the program carries.
std::unique_ptr<QMessageBox> startUpFailureBox(const QString& description);

} // namespace halvane
