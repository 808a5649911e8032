#include "app/CharacterLimit.h"

#include "core/Text.h"

namespace halvane {

CharacterLimit::CharacterLimit(qsizetype limit, QObject* parent)
    : QValidator(parent), m_limit(limit)
{
}

QValidator::State CharacterLimit::validate(QString& input, int&) const
{
    return leftChars(input, m_limit).size() == input.size() ? Acceptable : Invalid;
}

} // namespace halvane
