#include "KelvoraFixture.h"
#include "validate/KelvoraChoices.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

QStringList found(const KelvoraChoices& choices, const QString& search)
{
    QStringList names;
    for (const qsizetype position : choices.matching(search))
        names << choices.all().at(position).name;
    return names;
}

} // namespace

using KelvoraChoicesTest = KelvoraFixture;

TEST_F(KelvoraChoicesTest, SearchFindsAnywhereInNumberNameAndPhoneOrUpcIgnoringCaseAndAccents)
{
    addCustomer(120, "CORNER'S DELI", "555-0100");
    addCustomer(7, "Caf\u00e9 \u00c9lan", "555-0177");
    addCustomer(300, "Stra\u00dfe Market", {});
    addItem(4001, "WIDGET 10 MM", 12345678905.0);
    addItem(4002, "Cr\u00e8me br\u00fbl\u00e9e dish", {});

    const KelvoraChoices customers(*kelvora, MatchKind::Customer);
    EXPECT_EQ(found(customers, ""),
              (QStringList{"Caf\u00e9 \u00c9lan", "CORNER'S DELI", "Stra\u00dfe Market"}));
    struct Case {
        QString search;
        QStringList names;
    };
    const Case customerCases[] = {
        {"corner", {"CORNER'S DELI"}},
        {"cafe ELAN", {"Caf\u00e9 \u00c9lan"}},
        {"CAF\u00c9", {"Caf\u00e9 \u00c9lan"}},
        {"0177", {"Caf\u00e9 \u00c9lan"}},
        {"12", {"CORNER'S DELI"}}, // the number 120
        {"stra\u00dfe", {"Stra\u00dfe Market"}},
        {"deli market", {}},
    };
    for (const Case& c : customerCases)
        EXPECT_EQ(found(customers, c.search), c.names) << c.search.toStdString();

    const KelvoraChoices items(*kelvora, MatchKind::Item);
    EXPECT_EQ(items.all().first().detail, "12345678905");
    const Case itemCases[] = {
        {"widget 10", {"WIDGET 10 MM"}},
        {"creme brulee", {"Cr\u00e8me br\u00fbl\u00e9e dish"}},
        {"678905", {"WIDGET 10 MM"}},
        {"4002", {"Cr\u00e8me br\u00fbl\u00e9e dish"}},
    };
    for (const Case& c : itemCases)
        EXPECT_EQ(found(items, c.search), c.names) << c.search.toStdString();
    ASSERT_NE(items.withNumber(4001), nullptr);
    EXPECT_EQ(items.withNumber(4001)->name, "WIDGET 10 MM");
    EXPECT_EQ(items.withNumber(99), nullptr);
}

TEST_F(KelvoraChoicesTest, UpcThatIsNoNumberIsNeitherShownNorSearched)
{
    struct Case {
        QVariant upc; // as Kelvora holds it
        QString shown;
        QString search;
        bool found;
    };
    const Case cases[] = {
        {"N/A", "", "n/a", false},
        {"", "", "", true}, // an empty search lists every item
        {"unknown 0", "", "0", false},
        {"012345", "12345", "2345", true}, // a number as text is a number
        {0.0, "0", "0", true},
        {QVariant(), "", "0", false},
    };
    for (const Case& c : cases) {
        if (numberColumnRefuses(c.upc))
            continue;
        SCOPED_TRACE(c.upc.toString().toStdString());
        kelvora->execute("delete from inventory");
        addItem(71, "Widget", c.upc); // a number and a name that hold none of the searches
        const KelvoraChoices items(*kelvora, MatchKind::Item);
        ASSERT_EQ(items.all().size(), 1);
        EXPECT_EQ(items.all().first().detail, c.shown);
        EXPECT_EQ(found(items, c.search), c.found ? QStringList{"Widget"} : QStringList{});
    }
}
