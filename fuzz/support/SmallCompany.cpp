#include "SmallCompany.h"

#include "core/Errors.h"
#include "workspace/CompanyFile.h"
#include "workspace/SalesSample.h"
#include "workspace/SampleCompany.h"

namespace halvane::fuzz {

void writeSmallCompany(const QString& path)
{
    using namespace workspace;
    const quint32 seed = 1;
    const SampleCompany company(minimumCustomers(), minimumItems(), seed, smallCompanyToday);
    SalesSample sales(company, SalesSize{3, 2}, seed, smallCompanyToday);
    writeCompanyFile(path, company, sales);
}

SmallCompanyFile::SmallCompanyFile()
{
    if (!m_dir.isValid())
        throw Failure(QStringLiteral("Cannot make a temporary folder: ") + m_dir.errorString());
    writeSmallCompany(path());
}

} // namespace halvane::fuzz
