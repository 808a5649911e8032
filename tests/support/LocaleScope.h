#pragma once

#include <QLocale>

namespace halvane::testing {

// Makes locale the default while it lives, then restores the one before.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
};

inline QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace halvane::testing
