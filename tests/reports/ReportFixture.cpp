#include "ReportFixture.h"

#include "reports/PreparedReport.h"
#include "workspace/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace halvane::testing {

void ReportFixture::SetUp()
{
    StagingFixture::SetUp();
    workspace::copyReportFiles(dir.path());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    m_previousLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ReportFixture::TearDown()
{
    QLocale::setDefault(m_previousLocale);
    QDir::setCurrent(m_previousDir);
}

void ReportFixture::addLine(const QString& ref, const QString& customer, const QString& fullName,
                            double quantity, int cNumber, int itemNumber)
{
    const QString itemName = fullName.section(QLatin1Char(':'), -1);
    exec(QStringLiteral("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, "
                        "Item_Description, Quantity, C_Number, Item_Number, Price, "
                        "Description_Ref, Full_Name, Item_Name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?)"),
         {QStringLiteral("2026-03-05"), ref, customer, itemName + QStringLiteral(" each"), quantity,
          cNumber, itemNumber, 2.5, itemName + QStringLiteral(" each"), fullName, itemName});
}

void ReportFixture::addInventory(const QString& itemName, double onHand, int itemNumber)
{
    exec(QStringLiteral("insert into QB_Inventory (Item_Name, Full_Name, Item_Description, "
                        "Quantity_OnHand, Item_Number) values (?, ?, ?, ?, ?)"),
         {itemName, QStringLiteral("Stock:") + itemName, itemName + QStringLiteral(" each"), onHand,
          itemNumber});
}

void ReportFixture::addCustomer(const QString& name, const QString& city)
{
    exec(QStringLiteral("insert into QB_Customers (c_name, c_address, c_city, c_state, c_zip) "
                        "values (?, ?, ?, ?, ?)"),
         {name, QStringLiteral("1 Main St"), city, QStringLiteral("IL"), QStringLiteral("62701")});
}

void ReportFixture::writeFile(const QString& name, const QByteArray& text)
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

namespace {

QString pdftotext(const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed, so a PDF's text cannot be checked: run "
                         "scripts/setup (it installs poppler-utils)";
        return QString();
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << arguments.join(QLatin1Char(' ')).toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString ReportFixture::pdfText(const QString& path)
{
    return pdftotext({QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QList<ReportFixture::PdfWord> ReportFixture::pdfWords(const QString& path)
{
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    const QString html = pdftotext({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        words << PdfWord{m.captured(3), m.captured(2).toDouble() - m.captured(1).toDouble()};
    return words;
}

void ReportFixture::expectPdf(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " was not written";
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << path.toStdString();
    EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"))
        << path.toStdString() << " has no page";
}

QList<QStringList> ReportFixture::shownLines(const PreparedReport& report)
{
    QList<QStringList> shown;
    for (const ReportLine& line : report.lines) {
        if (line.kind == ReportLine::Kind::GroupHeading)
            shown << QStringList{line.label};
        else if (line.kind == ReportLine::Kind::Detail)
            shown << line.cells;
    }
    return shown;
}

} // namespace halvane::testing
