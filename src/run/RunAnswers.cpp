#include "run/RunAnswers.h"

#include "reconcile/OfferCorrections.h"

#include <QList>

namespace halvane {

namespace {

enum class Rule { Yes, ReplaceInventory, WithClear, WithClearAfter, WithSendCorrections };

struct KnownQuestion {
    QString textStart; // the question's text begins so; some end in a count
    QString title;     // the box's title where the same text is asked by several commands
    Rule rule;
    QString help;

    bool matches(const QString& text, const QString& boxTitle) const
    {
        return text.startsWith(textStart) && (title.isEmpty() || title == boxTitle);
    }
};

// Every question of the commands a run can take, with its documented answer.
const QList<KnownQuestion>& knownQuestions()
{
    static const QString existingEntries = QStringLiteral(
        "Existing entries were found. OK to clear previous entries before proceeding ?");
    static const QList<KnownQuestion> questions{
        // QuickBooks' on-hand quantities are a snapshot: one kept from an earlier
        // retrieval would put its quantities back into Kelvora on export.
        {existingEntries, QStringLiteral("Clear Inventory"), Rule::ReplaceInventory,
         QStringLiteral("clear the inventory staged earlier before inventory:  Yes")},
        {existingEntries, QString(), Rule::WithClear,
         QStringLiteral("clear earlier entries before import or customers:  No; Yes with "
                        "--clear")},
        {QStringLiteral("OK to validate items/customers ?"), QString(), Rule::Yes,
         QStringLiteral("validate items/customers:  Yes")},
        {QStringLiteral("OK to export validated items to Kelvora ?"), QString(), Rule::Yes,
         QStringLiteral("export validated items to Kelvora:  Yes")},
        {QStringLiteral("No items were found to export. OK to process inventory ?"), QString(),
         Rule::Yes, QStringLiteral("no items to export, process inventory only:  Yes")},
        {QStringLiteral("End of Export."), QString(), Rule::WithClearAfter,
         QStringLiteral("clear entries after the export:  No; Yes with --clear-after; with\n"
                        "    --clear-exported No, and then the lines that went are cleared")},
        {QStringLiteral("OK to export customers to Kelvora ?"), QString(), Rule::Yes,
         QStringLiteral("export customers to Kelvora:  Yes")},
        {sendCorrectionsQuestion, QString(), Rule::WithSendCorrections,
         QStringLiteral("send the corrections to Kelvora after reconcile:  No; Yes with\n"
                        "    --send-corrections")},
    };
    return questions;
}

} // namespace

RunAnswer answerQuestion(const QString& text, const QString& title, const RunChoices& choices)
{
    for (const KnownQuestion& question : knownQuestions()) {
        if (!question.matches(text, title))
            continue;
        switch (question.rule) {
        case Rule::Yes:
            return {true, QStringLiteral("the step was asked for")};
        case Rule::ReplaceInventory:
            return {true, QStringLiteral("a new inventory replaces the one staged before")};
        case Rule::WithClear:
            return {choices.clearBefore, choices.clearBefore ? QStringLiteral("--clear given")
                                                             : QStringLiteral("no --clear")};
        case Rule::WithClearAfter:
            if (choices.clearExported)
                return {false, QStringLiteral("--clear-exported given: the lines that went are "
                                              "cleared, the others kept")};
            return {choices.clearAfter, choices.clearAfter ? QStringLiteral("--clear-after given")
                                                           : QStringLiteral("no --clear-after")};
        case Rule::WithSendCorrections:
            return {choices.sendCorrections, choices.sendCorrections
                                                 ? QStringLiteral("--send-corrections given")
                                                 : QStringLiteral("no --send-corrections")};
        }
    }
    return {false, QStringLiteral("no default for this question, so the safe No")};
}

QString questionDefaultsHelp()
{
    QString help;
    for (const KnownQuestion& question : knownQuestions())
        help += QStringLiteral("  ") + question.help + QLatin1Char('\n');
    help += QStringLiteral("  starting customer number:  the number of --start\n"
                           "  any other question:  No; asked whether to export again lines "
                           "already exported,\n"
                           "    No skips them and exports the rest\n");
    return help;
}

} // namespace halvane
