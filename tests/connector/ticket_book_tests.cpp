/*
 * Checks the one-session ticket book against times passed in by hand, so no test sleeps: what
 * issue gives out, which tickets admit accepts, and when the idle limit or close frees the book.
 */
#include "connector/TicketBook.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace std::chrono_literals;

namespace {

const QDateTime start(QDate(2027, 1, 4), QTime(19, 0), Qt::UTC);

} // namespace

TEST(TicketBookTest, ATicketIs128RandomBitsAndAdmitsOnlyItself)
{
    TicketBook book(600s);
    const std::optional<QString> ticket = book.issue(start);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->size(), 32);
    EXPECT_TRUE(book.admit(*ticket, start.addSecs(1)));
    // Swapping the first character for 0 or 1 guarantees a difference whatever was drawn.
    QString foreign = *ticket;
    foreign[0] = foreign[0] == u'0' ? u'1' : u'0';
    for (const QString& other : {foreign, ticket->left(31), QString(), *ticket + u'0'})
        EXPECT_FALSE(book.admit(other, start.addSecs(2))) << other.toStdString();
}

TEST(TicketBookTest, OneSessionAtATimeUntilItClosesOrIdlesOut)
{
    TicketBook book(600s);
    const QString first = *book.issue(start);
    EXPECT_FALSE(book.issue(start.addSecs(60)));
    // Each admitted call moves the idle limit on.
    EXPECT_TRUE(book.admit(first, start.addSecs(500)));
    // The call at 500 moved the limit to 1100, so the session is still open at 1000.
    EXPECT_FALSE(book.issue(start.addSecs(1000)));
    EXPECT_TRUE(book.admit(first, start.addSecs(1100)));
    // The call at 1100, exactly 600 seconds after the last, still counted; 1701 is 601 seconds on.
    EXPECT_FALSE(book.admit(first, start.addSecs(1701)));

    const std::optional<QString> second = book.issue(start.addSecs(1702));
    ASSERT_TRUE(second);
    EXPECT_NE(*second, first);
    EXPECT_FALSE(book.admit(first, start.addSecs(1703)));
    book.close();
    EXPECT_FALSE(book.admit(*second, start.addSecs(1704)));
    EXPECT_TRUE(book.issue(start.addSecs(1705)));
}
