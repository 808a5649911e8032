#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace halvane::fuzz {

// A Qt runtime for the whole fuzzing process: the SQL drivers are plugins,
// which need an application object. Safe to call on every input.
void ensureQtRuntime();

// The input as text, read as UTF-8 the way responses and files are.
QString inputText(const uint8_t* data, size_t size);

// Ends the run as a crash, naming the property that does not hold, so that
// libFuzzer saves the input that broke it.
[[noreturn]] void propertyBroken(const char* property, const QString& detail);

} // namespace halvane::fuzz
