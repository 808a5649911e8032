// What Qt warns of during a run goes to the run's log, not standard error.
#include "run/QtWarningsLogged.h"
#include "run/RunLog.h"

#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

QStringList passedOn;

void recordPassedOn(QtMsgType, const QMessageLogContext&, const QString& text)
{
    passedOn << text;
}

TEST(QtWarningsLogged, WarningsGoToTheRunsLogAndTheRestWhereTheyWentBefore)
{
    const QtMessageHandler before = qInstallMessageHandler(recordPassedOn);
    passedOn.clear();
    QString written;
    {
        QTextStream out(&written);
        RunLog log(out);
        const QtWarningsLogged logged(log);
        qWarning("QODBCResult::exec: Unable to execute statement");
        qCritical("a critical one");
        qDebug("a debug line");
    }
    qWarning("after the run");
    qInstallMessageHandler(before);

    EXPECT_TRUE(
        written.contains(QStringLiteral("[Qt] QODBCResult::exec: Unable to execute statement\n")))
        << qPrintable(written);
    EXPECT_TRUE(written.contains(QStringLiteral("[Qt] a critical one\n"))) << qPrintable(written);
    EXPECT_FALSE(written.contains(QStringLiteral("debug"))) << qPrintable(written);
    EXPECT_EQ(passedOn,
              (QStringList{QStringLiteral("a debug line"), QStringLiteral("after the run")}));
}

} // namespace
