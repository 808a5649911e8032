#pragma once

#include <QValidator>

namespace halvane {

// A text box limit counted in characters, not UTF-16 code units, so that a
// typed or pasted character is never cut in half. An edit that would go past
// the limit is refused, as a full box refuses a keystroke.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(qsizetype limit, QObject* parent);
    State validate(QString& input, int& position) const override;

private:
    qsizetype m_limit;
};

} // namespace halvane
