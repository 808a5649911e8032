/*
 * Passes message boxes through a WatchedOperator wrapped around a ScriptedOperator, then checks
 * both ends: what addTo() writes into a CommandOutcome, and what still reached the wrapped
 * operator. Every case builds a fresh pair, so no warning count or first failure carries over from
 * the case before. The boxes have to be shown first, since addTo() reports what has been noted up
 * to then.
 */
#include "ScriptedOperator.h"
#include "core/WatchedOperator.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

// A box that needs a person makes the command's outcome need attention; a
// name cut to 30 characters does not, however often it comes.
TEST(WatchedOperator, NotesWarningsButNotNamesLongerThanThirtyCharacters)
{
    struct Case {
        const char* text;
        const char* title;
        MessageIcon icon;
        QStringList attention;
        QString failure;
    };
    // The attention entry is a count put into words, not the text of the box, so three quite
    // different boxes below share this one expected value.
    const QStringList oneWarning{QStringLiteral("1 warning was shown")};
    const Case cases[] = {
        {"Warning: Customer name > 30 characters: Hargreave Building Supply Company Ltd",
         "Customer Name Too Long",
         MessageIcon::None,
         {},
         {}},
        {"Warning: Item Description > 30 characters: Outdoor Extension Cord 50 ft 12 Gauge",
         "Item Description Too Long",
         MessageIcon::None,
         {},
         {}},
        {"The line has no quantity.",
         "Warning from QuickBooks",
         MessageIcon::Exclamation,
         oneWarning,
         {}},
        {"Warning - Item Not Found: 777", "Update Inventory", MessageIcon::None, oneWarning, {}},
        {"Kelvora is busy.", "Export Data", MessageIcon::Exclamation, oneWarning, {}},
        {"Processing complete. 8 lines processed.", "Get Items", MessageIcon::None, {}, {}},
        {"Could not start QuickBooks.",
         "Error",
         MessageIcon::Exclamation,
         {},
         QStringLiteral("Could not start QuickBooks.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedOperator shown;
        WatchedOperator watched(shown);
        watched.inform(QString::fromUtf8(c.text), QString::fromUtf8(c.title), c.icon);
        CommandOutcome outcome;
        watched.addTo(outcome);
        EXPECT_EQ(outcome.attention, c.attention);
        EXPECT_EQ(outcome.failure, c.failure);
        // Noting a box must not swallow or reword it: the wrapped operator shows exactly this one
        // text, even for a long name that leaves no trace in the outcome.
        EXPECT_EQ(shown.boxTexts(), QStringList{QString::fromUtf8(c.text)});
    }
}

// A step's failure is the first error it showed, however many followed from
// it; a warning or an error shown after it changes nothing of it.
TEST(WatchedOperator, TheFirstErrorShownIsTheFailure)
{
    struct Shown {
        const char* text;
        const char* title;
        bool asFailure; // shown with its cause, as a print error is
    };
    struct Case {
        const char* what;
        QList<Shown> boxes;
        QString failure;
        QStringList attention;
    };
    // In the last row "Kelvora is busy." becomes the failure, the warning brings the count to 1,
    // and "Nothing was exported." comes too late to replace the failure. That second error is not
    // counted as a warning either, so attention holds one entry.
    const Case cases[] = {
        {"two errors",
         {{"Could not start QuickBooks.", "Error", false},
          {"Nothing was imported.", "Error", false}},
         QStringLiteral("Could not start QuickBooks."),
         {}},
        {"an error with its cause, then another",
         {{"The edit list could not be printed.", "Print Error: 3", true},
          {"Export stopped.", "Error", false}},
         QStringLiteral("The edit list could not be printed."),
         {}},
        {"a warning between two errors",
         {{"Kelvora is busy.", "Error", false},
          {"Warning - Item Not Found: 777", "Update Inventory", false},
          {"Nothing was exported.", "Error from Kelvora", false}},
         QStringLiteral("Kelvora is busy."),
         {QStringLiteral("1 warning was shown")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedOperator shown;
        WatchedOperator watched(shown);
        for (const Shown& box : c.boxes) {
            const QString text = QString::fromUtf8(box.text);
            const QString title = QString::fromUtf8(box.title);
            // The cause goes in as a separate argument and must stay out of the failure, which is
            // expected to be the text alone. The other boxes carry no icon, so an error has to be
            // recognised without one.
            if (box.asFailure)
                watched.informFailure(text, title, QStringLiteral("the printer is offline"));
            else
                watched.inform(text, title, MessageIcon::None);
        }
        CommandOutcome outcome;
        watched.addTo(outcome);
        EXPECT_EQ(outcome.failure.toStdString(), c.failure.toStdString());
        EXPECT_EQ(outcome.attention, c.attention);
        // The later errors are left out of the outcome but not hidden from the person: 2, 2 and 3
        // boxes are shown.
        EXPECT_EQ(shown.boxes().size(), c.boxes.size());
    }
}
