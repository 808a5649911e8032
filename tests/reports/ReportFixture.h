#pragma once

#include "StagingFixture.h"

#include <QLocale>
#include <QStringList>

namespace halvane {
struct PreparedReport;
}

namespace halvane::testing {

// A staging database in the working directory beside every shipped report
// definition file, with a fixed locale so that numbers print the same
// everywhere.
class ReportFixture : public StagingFixture {
public:
    using StagingFixture::exec;
    using StagingFixture::path;

    // One staged sales line; the invoice reference identifies it on the page.
    void addLine(const QString& ref, const QString& customer, const QString& fullName,
                 double quantity, int cNumber, int itemNumber);
    void addInventory(const QString& itemName, double onHand, int itemNumber);
    void addCustomer(const QString& name, const QString& city = QStringLiteral("Springfield"));
    // Writes a report definition file into the working directory.
    void writeFile(const QString& name, const QByteArray& text);

    // The text of a PDF file; a missing or failing pdftotext fails the test.
    static QString pdfText(const QString& path);
    // The words of a PDF file with the height of each one's box, which follows its font size.
    struct PdfWord {
        QString text;
        double height;
    };
    static QList<PdfWord> pdfWords(const QString& path);
    // Checks that a PDF file was written and has pages.
    static void expectPdf(const QString& path);
    // The group headings and detail lines of a prepared report, each detail line as its cells.
    static QList<QStringList> shownLines(const PreparedReport& report);

protected:
    void SetUp() override;
    void TearDown() override;

private:
    QString m_previousDir;
    QLocale m_previousLocale;
};

} // namespace halvane::testing
