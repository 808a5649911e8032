#include "core/Errors.h"
#include "qbxml/ComProcessor.h"

#include <QAxObject>
#include <gtest/gtest.h>
#include <objbase.h>

using namespace halvane;

namespace {

struct Call {
    QString function;
    QVariantList arguments;
    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& call, std::ostream* out)
{
    *out << call.function.toStdString() << " with " << call.arguments.size() << " arguments";
}

// A COM server that writes down what reaches it and may refuse one function.
class ComProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QAxObject::server = {};
        QAxObject::server.answer = [this](QAxObject& object, const QString& function,
                                          const QVariantList& arguments) -> QVariant {
            calls.append({function, arguments});
            if (function == refused)
                object.raise(QStringLiteral("QuickBooks is busy"));
            if (function.startsWith(u"BeginSession"))
                return QStringLiteral("ticket-1");
            if (function.startsWith(u"ProcessRequest"))
                return QStringLiteral("<QBXML/>");
            return {};
        };
    }
    void TearDown() override { QAxObject::server = {}; }

    QList<Call> calls;
    QString refused;
};

} // namespace

TEST_F(ComProcessorTest, EachArgumentReachesTheServerOnItsOwn)
{
    {
        ComProcessor processor;
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        const QString ticket = processor.BeginSession(QString(), 2);
        EXPECT_EQ(processor.ProcessRequest(ticket, QStringLiteral("<QBXML/>")),
                  QByteArray("<QBXML/>"));
        processor.EndSession(ticket);
        processor.CloseConnection();
    }
    const QList<Call> expected{
        {"OpenConnection(QString,QString)", {QStringLiteral("123"), QStringLiteral("qbQuery")}},
        {"BeginSession(QString,int)", {QString(), 2}},
        {"ProcessRequest(QString,QString)",
         {QStringLiteral("ticket-1"), QStringLiteral("<QBXML/>")}},
        {"EndSession(QString)", {QStringLiteral("ticket-1")}},
        {"CloseConnection()", {}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(comApartmentDepth, 0);
}

TEST_F(ComProcessorTest, AComExceptionFailsTheCallAndDroppingTheProcessorClosesWhatWasOpen)
{
    refused = QStringLiteral("ProcessRequest(QString,QString)");
    {
        ComProcessor processor;
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        const QString ticket = processor.BeginSession(QString(), 2);
        try {
            processor.ProcessRequest(ticket, QStringLiteral("<QBXML/>"));
            ADD_FAILURE() << "the refused request went through";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.description(), QStringLiteral("QuickBooks is busy"));
        }
    }
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[3], (Call{"EndSession(QString)", {QStringLiteral("ticket-1")}}));
    EXPECT_EQ(calls[4], (Call{"CloseConnection()", {}}));
}

TEST_F(ComProcessorTest, WithoutTheServerInstalledTheOperatorIsToldToInstallQuickBooks)
{
    QAxObject::server.registered = false;
    try {
        ComProcessor processor;
        ADD_FAILURE() << "a processor was made without its server";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("Install QuickBooks")))
            << failure.description().toStdString();
    }
    EXPECT_EQ(comApartmentDepth, 0);
}
