/*
 * Turns input texts into dates, real numbers and 32-bit integers, and files a message for each
 * text that fails in a list grouped by section. Each TryParse overload parses its trimmed text
 * and, on failure, adds a line to ValidationErrorList and returns a fallback value, so a collector
 * can read every field in one pass. Validate then reports whether anything was filed, and Reset
 * empties the list before the next pass.
 */
#include "DataCollector.h"

#include "MessageBox.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Quillon::Logic {

namespace {
const QString crlf = QStringLiteral("\r\n");
const QChar quote = u'"';
} // namespace

// Sections match by name ignoring case, and the first spelling used is kept. A message already in
// its section, ignoring case, is not added again, so reading the same bad field twice files it
// once. A new section goes at the end with this message as its only line.
void TmValidationErrorList::AddValidationError(const QString& sSection, const QString& sErrorMsg)
{
    for (Section& section : FSections) {
        if (section.Name.compare(sSection, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString& line : std::as_const(section.Lines))
            if (line.compare(sErrorMsg, Qt::CaseInsensitive) == 0)
                return;
        section.Lines.append(sErrorMsg);
        return;
    }
    FSections.append({ sSection, { sErrorMsg } });
}

QString TmValidationErrorList::ErrorText() const
{
    QString text;
    for (const Section& section : FSections) {
        text += QStringLiteral("Section: ") + section.Name + crlf;
        for (const QString& line : section.Lines)
            text += line + crlf;
        text += crlf;
    }
    return text;
}

QStringList TmValidationErrorList::Errors(const QString& sSection) const
{
    for (const Section& section : FSections)
        if (section.Name.compare(sSection, Qt::CaseInsensitive) == 0)
            return section.Lines;
    return {};
}

QStringList TmValidationErrorList::Sections() const
{
    QStringList names;
    for (const Section& section : FSections)
        names.append(section.Name);
    return names;
}

// Only the emptiness of the list decides the result; showErrorMsg just chooses whether the box
// appears.
bool TmDataCollectorBase::Validate(bool showErrorMsg)
{
    if (ValidationErrorList.IsEmpty())
        return true;
    if (showErrorMsg)
        Corvane::MessageBox::Show(
            QStringLiteral("Input Error"), ValidationErrorList.ErrorText(), Corvane::TmMsgDlgType::mtError);
    return false;
}

void TmDataCollectorBase::Reset()
{
    ValidationErrorList.Clear();
}

QDateTime TmDataCollectorBase::TryParseDateTime(const QString& section, const QString& name, const QString& sValue)
{
    bool isValid = false;
    return TryParseDateTime(section, name, sValue, isValid);
}

QDateTime TmDataCollectorBase::TryParseDateTime(
    const QString& section, const QString& name, const QString& sValue, bool& isValid)
{
    // The default locale is tried with its short format and then its long one, each first as a
    // date-time and then as a bare date taken at the start of its day; ISO 8601 is the last
    // resort.
    const QLocale locale;
    const QString text = sValue.trimmed();
    QDateTime value;
    for (const QLocale::FormatType format : { QLocale::ShortFormat, QLocale::LongFormat }) {
        value = locale.toDateTime(text, format);
        if (!value.isValid()) {
            const QDate date = locale.toDate(text, format);
            if (date.isValid())
                value = date.startOfDay();
        }
        if (value.isValid())
            break;
    }
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    isValid = value.isValid();
    if (isValid)
        return value;
    ValidationErrorList.AddValidationError(
        section, name + QStringLiteral(": ") + quote + sValue + quote + QStringLiteral(" Is Not DateTime."));
    // The message quotes the untrimmed text, and the current date-time is the fallback for a
    // caller that ignores isValid.
    return QDateTime::currentDateTime();
}

double TmDataCollectorBase::TryParseDouble(const QString& section, const QString& name, const QString& sValue)
{
    bool isValid = false;
    return TryParseDouble(section, name, sValue, isValid);
}

double TmDataCollectorBase::TryParseDouble(
    const QString& section, const QString& name, const QString& sValue, bool& isValid)
{
    QLocale locale;
    // With group separators refused, "1,234" fails in a locale whose group separator is the comma
    // instead of reading as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = locale.toDouble(sValue.trimmed(), &isValid);
    // A text read as infinite or not a number is refused like non-numeric text, with 1.0 as the
    // fallback.
    if (isValid && std::isfinite(value))
        return value;
    isValid = false;
    ValidationErrorList.AddValidationError(
        section, name + QStringLiteral(": Entry ") + sValue + QStringLiteral(" is not numeric."));
    return 1.0;
}

std::int32_t TmDataCollectorBase::TryParseInteger(const QString& section, const QString& name, const QString& sValue)
{
    bool isValid = false;
    return TryParseInteger(section, name, sValue, isValid);
}

bool TmDataCollectorBase::ParseInteger(const QString& sValue, std::int32_t& value)
{
    // Optional sign and decimal digits within 32 bits, as the platform's own integer conversion reads them.
    const QStringView text = QStringView(sValue).trimmed();
    qsizetype i = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    // A lone sign, or a text that is empty after trimming, is refused here.
    if (i >= text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // The limit is one past the largest int so that "-2147483648" gets through; checking after
        // each digit keeps a long run of digits from overflowing the 64-bit sum.
        if (magnitude > std::int64_t { std::numeric_limits<std::int32_t>::max() } + 1)
            return false;
    }
    const std::int64_t signedValue = text.startsWith(u'-') ? -magnitude : magnitude;
    // So "2147483648" without a minus is refused here.
    if (signedValue < std::numeric_limits<std::int32_t>::min()
        || signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::int32_t TmDataCollectorBase::TryParseInteger(
    const QString& section, const QString& name, const QString& sValue, bool& isValid)
{
    std::int32_t value = 0;
    isValid = ParseInteger(sValue, value);
    if (isValid)
        return value;
    ValidationErrorList.AddValidationError(
        section, name + QStringLiteral(": ") + quote + sValue + quote + QStringLiteral(" Is Not Integer."));
    return 1;
}

std::int32_t TmDataCollectorBase::TryParseInteger(
    const QString& section, const QString& name, const QString& sValue, TmSignSet signSet)
{
    bool isValid = false;
    return TryParseInteger(section, name, sValue, isValid, signSet);
}

std::int32_t TmDataCollectorBase::TryParseInteger(
    const QString& section, const QString& name, const QString& sValue, bool& isValid, TmSignSet signSet)
{
    const std::int32_t value = TryParseInteger(section, name, sValue, isValid);
    // A text that does not parse returns 1 at once, with only the "Is Not Integer" line filed and
    // no sign check.
    if (!isValid)
        return value;
    // Zero passes when the set allows it, and a set with both signs passes every value; an empty
    // set passes too, as neither branch below applies. Example: with {sgnPositive}, 0 and -3 are
    // filed as not positive yet still returned.
    if ((signSet.Contains(TnSign::sgnZero) && value == 0)
        || (signSet.Contains(TnSign::sgnPositive) && signSet.Contains(TnSign::sgnNegative)))
        return value;
    if (signSet.Contains(TnSign::sgnPositive) && value <= 0) {
        ValidationErrorList.AddValidationError(section, name + QStringLiteral(": Is Not Positive Integer"));
        isValid = false;
    } else if (signSet.Contains(TnSign::sgnNegative) && value >= 0) {
        ValidationErrorList.AddValidationError(section, name + QStringLiteral(": Is Not Negative Integer"));
        isValid = false;
    }
    return value;
}

} // namespace Quillon::Logic
