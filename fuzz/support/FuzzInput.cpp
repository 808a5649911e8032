#include "FuzzInput.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace halvane::fuzz {

void ensureQtRuntime()
{
    static int argc = 1;
    static char name[] = "halvane-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

QString inputText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

void propertyBroken(const char* property, const QString& detail)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

} // namespace halvane::fuzz
