#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quillon::Logic {

/** @brief One input row as a window holds it: a name (residue, group or element) and its count, as typed. */
struct TmNameCountText
{
    QString Name;
    QString Count;
};

/** @brief The sign an integer input may have. */
enum class TnSign { sgnPositive, sgnNegative, sgnZero };

/** @brief A set of signs; the empty set accepts any integer. */
class TmSignSet
{
public:
    TmSignSet() = default;
    TmSignSet(std::initializer_list<TnSign> signs)
    {
        for (const TnSign sign : signs)
            FBits |= Bit(sign);
    }
    [[nodiscard]] bool Contains(TnSign sign) const { return (FBits & Bit(sign)) != 0; }

private:
    static unsigned Bit(TnSign sign) { return 1U << static_cast<unsigned>(sign); }
    unsigned FBits = 0;
};

/**
 * @brief Input problems filed by section, in the order the sections were first used; a line already in
 * its section (ignoring case) is filed once.
 */
class TmValidationErrorList
{
public:
    void AddValidationError(const QString& sSection, const QString& sErrorMsg);
    void Clear() { FSections.clear(); }
    [[nodiscard]] bool IsEmpty() const { return FSections.isEmpty(); }
    /** @return every section as "Section: name", its lines, and an empty line, with CR LF line ends. */
    [[nodiscard]] QString ErrorText() const;
    /** @return the lines of one section (empty when there is none). */
    [[nodiscard]] QStringList Errors(const QString& sSection) const;
    [[nodiscard]] QStringList Sections() const;

private:
    struct Section
    {
        QString Name;
        QStringList Lines;
    };
    QList<Section> FSections;
};

/**
 * @brief The base of every function's input collector: typed parsing of input texts with every problem
 * filed for one "Input Error" box. Parsing never raises; a failed parse gives a fallback value.
 */
class TmDataCollectorBase
{
public:
    TmDataCollectorBase() = default;
    virtual ~TmDataCollectorBase() = default;
    TmDataCollectorBase(const TmDataCollectorBase&) = delete;
    TmDataCollectorBase& operator=(const TmDataCollectorBase&) = delete;

    /** @return true when nothing was filed; otherwise false, showing the "Input Error" box when asked. */
    virtual bool Validate(bool showErrorMsg);
    /** @brief Clears the errors; a derived collector clears its data too. */
    virtual void Reset();

    /** @return the date-time, or the current one after filing name + ": \"text\" Is Not DateTime." */
    QDateTime TryParseDateTime(const QString& section, const QString& name, const QString& sValue);
    QDateTime TryParseDateTime(const QString& section, const QString& name, const QString& sValue, bool& isValid);
    /** @return the number (locale decimal separator), or 1 after filing name + ": Entry text is not numeric." */
    double TryParseDouble(const QString& section, const QString& name, const QString& sValue);
    double TryParseDouble(const QString& section, const QString& name, const QString& sValue, bool& isValid);
    /**
     * @brief Reads an optional sign and decimal digits (blanks around them allowed) within 32 bits.
     * @return false, leaving value alone, for any other text.
     */
    [[nodiscard]] static bool ParseInteger(const QString& sValue, std::int32_t& value);
    /** @return the integer, or 1 after filing name + ": \"text\" Is Not Integer." */
    std::int32_t TryParseInteger(const QString& section, const QString& name, const QString& sValue);
    std::int32_t TryParseInteger(const QString& section, const QString& name, const QString& sValue, bool& isValid);
    /** @brief The same with a sign check; the parsed value is returned even when its sign is refused. */
    std::int32_t TryParseInteger(const QString& section, const QString& name, const QString& sValue, TmSignSet signSet);
    std::int32_t TryParseInteger(
        const QString& section, const QString& name, const QString& sValue, bool& isValid, TmSignSet signSet);

    TmValidationErrorList ValidationErrorList;
};

} // namespace Quillon::Logic
