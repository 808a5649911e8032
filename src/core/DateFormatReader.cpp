#include "core/DateFormatReader.h"

namespace halvane {

namespace {

const QChar quote = QLatin1Char('\'');

// Walks a text while the format is read, field by field.
class NumericDateReader {
public:
    NumericDateReader(const QString& text, int firstYear) : m_text(text), m_firstYear(firstYear) {}

    // A run of one field letter: false when the text holds no value for it.
    bool readField(QChar letter, qsizetype length)
    {
        const qsizetype start = m_at;
        if (letter == QLatin1Char('y')) {
            if (length != 2 && length != 4)
                return false;
            const int year = digits(4);
            if (m_at - start == 2)
                m_year = m_firstYear + ((year - m_firstYear) % 100 + 100) % 100;
            else if (m_at - start == 4)
                m_year = year;
            else
                return false;
            return true;
        }
        if (length > 2)
            return false; // a month or day by name
        (letter == QLatin1Char('d') ? m_day : m_month) = digits(2);
        return m_at > start;
    }

    bool readLiteral(const QString& expected)
    {
        if (!QStringView(m_text).mid(m_at).startsWith(expected))
            return false;
        m_at += expected.size();
        return true;
    }

    std::optional<QDate> date() const
    {
        const QDate result(m_year, m_month, m_day);
        if (m_at != m_text.size() || !result.isValid())
            return std::nullopt;
        return result;
    }

private:
    // Up to most decimal digits from the current position, as a number.
    int digits(qsizetype most)
    {
        int value = 0;
        for (qsizetype n = 0; n < most && m_at < m_text.size() && m_text.at(m_at).isDigit(); ++n)
            value = value * 10 + m_text.at(m_at++).digitValue();
        return value;
    }

    const QString& m_text;
    const int m_firstYear;
    qsizetype m_at = 0;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
};

bool isField(QChar c)
{
    return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
}

// The text a quoted part of the format stands for: "''" is one quote, and
// inside quotes two quotes in a row are one. f moves past the closing quote.
QString quotedText(const QString& format, qsizetype& f)
{
    QString literal;
    if (f + 1 < format.size() && format.at(f + 1) == quote) {
        f += 2;
        return quote;
    }
    for (++f; f < format.size(); ++f) {
        if (format.at(f) != quote) {
            literal += format.at(f);
        } else if (f + 1 < format.size() && format.at(f + 1) == quote) {
            literal += quote;
            ++f;
        } else {
            ++f;
            break;
        }
    }
    return literal;
}

} // namespace

std::optional<QDate> readNumericDate(const QString& text, const QString& format, int firstYear)
{
    NumericDateReader reader(text, firstYear);
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format.at(f);
        bool read = false;
        if (isField(c)) {
            const qsizetype start = f;
            while (f < format.size() && format.at(f) == c)
                ++f;
            read = reader.readField(c, f - start);
        } else if (c == quote) {
            read = reader.readLiteral(quotedText(format, f));
        } else {
            read = reader.readLiteral(c);
            ++f;
        }
        if (!read)
            return std::nullopt;
    }
    return reader.date();
}

} // namespace halvane
