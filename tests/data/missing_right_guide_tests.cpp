// The sections that a missing right's message sends whoever looks after the
// server to are headings of the administrator's guide, named as the message
// names them.
#include "data/MissingRight.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

QStringList sectionHeadings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList headings;
    const QString heading = QStringLiteral("## ");
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(heading))
            headings << line.mid(heading.size());
    return headings;
}

TEST(MissingRightGuide, EachSectionNamedIsAHeadingOfTheAdministratorsGuide)
{
    const QStringList headings = sectionHeadings(QStringLiteral(HALVANE_ADMINISTRATORS_GUIDE));
    ASSERT_FALSE(headings.isEmpty()) << HALVANE_ADMINISTRATORS_GUIDE;
    // A right on Kelvora's tables, on Halvane's own schema, and to make it.
    for (const char* serverText : {"ERROR: permission denied for table item_tracking",
                                   "ERROR: permission denied for schema halvane",
                                   "ERROR: permission denied for database office"}) {
        const QString section = missingRight(QString::fromUtf8(serverText)).section;
        EXPECT_TRUE(headings.contains(section)) << serverText << ": " << section.toStdString();
    }
}

} // namespace
