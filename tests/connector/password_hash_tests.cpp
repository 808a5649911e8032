/*
 * Checks hashPassword and passwordMatches as a pair: a hash must match the password it was made
 * from, refuse others, and differ from one call to the next.
 */
#include "connector/PasswordHash.h"

#include <gtest/gtest.h>

using namespace halvane;

TEST(PasswordHashTest, OnlyTheHashedPasswordMatchesAndTheHashHoldsNoTraceOfIt)
{
    const QString password = QStringLiteral("Tr\u00e8s-s3cret evening");
    const QByteArray hash = hashPassword(password);
    EXPECT_FALSE(hash.contains(password.toUtf8()));
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_TRUE(passwordMatches(hash, password));
    // These are one letter short, empty, and different only in the case of the first letter.
    for (const QString& other : {QStringLiteral("Tr\u00e8s-s3cret evenin"), QStringLiteral(""),
                                 QStringLiteral("tr\u00e8s-s3cret evening")})
        EXPECT_FALSE(passwordMatches(hash, other)) << other.toStdString();
}

TEST(PasswordHashTest, TheSamePasswordIsSaltedDifferentlyEachTime)
{
    EXPECT_NE(hashPassword(QStringLiteral("same")), hashPassword(QStringLiteral("same")));
}

TEST(PasswordHashTest, AHashThatIsNoneMatchesNothing)
{
    // The middle value equals the password tried, so a plain text comparison would wrongly match.
    for (const QByteArray& hash : {QByteArray(), QByteArray("plain"), QByteArray(200, '$')})
        EXPECT_FALSE(passwordMatches(hash, QStringLiteral("plain")));
}
