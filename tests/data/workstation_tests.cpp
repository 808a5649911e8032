/*
 * Checks how serverSessionName fits a workstation's text into 63 characters: a character beyond
 * ASCII becomes a question mark, a long folder loses its start, and an overlong computer name
 * loses its own start instead.
 */
#include "data/Workstation.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

TEST(ServerSessionName, KeepsWhatTheServerKeepsAndTheFoldersEnd)
{
    // The folder is 12 + 60 = 72 characters long. "FRONT, ..." takes 10 of the 63 and "/east"
    // takes 5, so its last 48 remain.
    const QString deep = QStringLiteral("/home/clerk/") + QString(60, QLatin1Char('d'));
    const struct {
        const char* what;
        QString workstation;
        QString named;
    } cases[] = {
        {"short", QStringLiteral("FRONT, /home/clerk/shop"),
         QStringLiteral("FRONT, /home/clerk/shop")},
        {"characters beyond ASCII", QStringLiteral("FRÖNT, C:\\Users\\Bjørk\\shop"),
         QStringLiteral("FR?NT, C:\\Users\\Bj?rk\\shop")},
        {"a long folder keeps its end", QStringLiteral("FRONT, ") + deep + QStringLiteral("/east"),
         QStringLiteral("FRONT, ...") + deep.right(48) + QStringLiteral("/east")},
        {"a computer name too long to keep",
         QString(70, QLatin1Char('c')) + QStringLiteral(", /shop"),
         QStringLiteral("...") + QString(53, QLatin1Char('c')) + QStringLiteral(", /shop")},
    };
    for (const auto& c : cases) {
        const QString named = serverSessionName(c.workstation);
        EXPECT_EQ(named.toStdString(), c.named.toStdString()) << c.what;
        EXPECT_LE(named.size(), 63) << c.what;
    }
}

} // namespace
