/*
 * Tests TmDataCollectorBase, which parses field text into integers, doubles and date-times and
 * records each failure as a message under a section name in ValidationErrorList. Validate reports
 * whether that list is empty and can show its messages in one box. The tests check the returned
 * value, the valid flag and the exact message for each input. They also check the values returned
 * on failure (1, 1.0, the current time) and how messages are grouped and ordered by section.
 */
#include "base/DataCollector.h"
#include "support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Quillon::Logic;

TEST(DataCollectorTest, IntegerParsingAndSignChecks)
{
    // One row per input. Signs is the set of allowed signs, and an empty set allows any sign.
    // Value is what TryParseInteger returns: the parsed number even when only the sign check
    // fails, and 1 when the text is no integer at all.
    struct Case
    {
        const char* Text;
        TmSignSet Signs;
        int Value;
        const char* Error; // empty: none
    };
    // With {Positive, Zero}, -1 still reports "Is Not Positive Integer"; with {Negative}, 0 fails,
    // so zero counts only when sgnZero is in the set. Blanks around the number are accepted (" 007
    // " gives 7) but not inside it, and only one leading sign is allowed.
    const Case cases[] = {
        { "12", {}, 12, "" },
        { "-3", {}, -3, "" },
        { "+7", {}, 7, "" },
        { "0", { TnSign::sgnPositive }, 0, "Count: Is Not Positive Integer" },
        { "0", { TnSign::sgnPositive, TnSign::sgnZero }, 0, "" },
        { "-1", { TnSign::sgnPositive, TnSign::sgnZero }, -1, "Count: Is Not Positive Integer" },
        { "-4", { TnSign::sgnNegative }, -4, "" },
        { "0", { TnSign::sgnNegative }, 0, "Count: Is Not Negative Integer" },
        { "5", { TnSign::sgnPositive, TnSign::sgnNegative }, 5, "" },
        { "abc", { TnSign::sgnPositive }, 1, "Count: \"abc\" Is Not Integer." },
        { "", {}, 1, "Count: \"\" Is Not Integer." },
        { "1.5", {}, 1, "Count: \"1.5\" Is Not Integer." },
        { "99999999999", {}, 1, "Count: \"99999999999\" Is Not Integer." },
        { "2147483647", {}, 2147483647, "" },
        { "-", {}, 1, "Count: \"-\" Is Not Integer." },
        // The edges of 32 bits, blanks around the number, and what is no plain integer.
        { "-2147483648", {}, -2147483647 - 1, "" },
        { "2147483648", {}, 1, "Count: \"2147483648\" Is Not Integer." },
        { "-2147483649", {}, 1, "Count: \"-2147483649\" Is Not Integer." },
        { "99999999999999999999999", {}, 1, "Count: \"99999999999999999999999\" Is Not Integer." },
        { " 007 ", {}, 7, "" },
        { "1 2", {}, 1, "Count: \"1 2\" Is Not Integer." },
        { "--1", {}, 1, "Count: \"--1\" Is Not Integer." },
        { "+-1", {}, 1, "Count: \"+-1\" Is Not Integer." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A fresh collector for each case keeps the error list to this case's message alone.
        TmDataCollectorBase collector;
        bool valid = false;
        EXPECT_EQ(collector.TryParseInteger(
                      QStringLiteral("Residues"), QStringLiteral("Count"), QLatin1String(c.Text), valid, c.Signs),
            c.Value);
        const QStringList errors = collector.ValidationErrorList.Errors(QStringLiteral("Residues"));
        // An empty Error string marks success: valid must then be true and the section must hold
        // no errors.
        EXPECT_EQ(valid, QByteArray(c.Error).isEmpty());
        EXPECT_EQ(errors, QByteArray(c.Error).isEmpty() ? QStringList() : QStringList { QLatin1String(c.Error) });
    }
}

TEST(DataCollectorTest, DoublesFollowTheLocaleDecimalSeparator)
{
    // One collector serves all of these calls, so errors accumulate under "Target" across both
    // locales.
    TmDataCollectorBase collector;
    bool valid = false;
    EXPECT_DOUBLE_EQ(
        collector.TryParseDouble(QStringLiteral("Target"), QStringLiteral("Mass"), QStringLiteral("146.5"), valid),
        146.5);
    EXPECT_TRUE(valid);
    {
        // ScopedLocale switches the default locale for this block only. Inside it the comma is the
        // decimal separator, so "146.5" fails and 1.0 is returned.
        const Quillon::Test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_DOUBLE_EQ(
            collector.TryParseDouble(QStringLiteral("Target"), QStringLiteral("Mass"), QStringLiteral("146,5"), valid),
            146.5);
        EXPECT_DOUBLE_EQ(
            collector.TryParseDouble(QStringLiteral("Target"), QStringLiteral("Mass"), QStringLiteral("146.5"), valid),
            1.0);
        EXPECT_FALSE(valid);
    }
    // Only the German failure is listed, because the successful parses added nothing. This message
    // shows the text after "Entry" unquoted, unlike the integer and date messages.
    EXPECT_EQ(collector.ValidationErrorList.Errors(QStringLiteral("Target")),
        QStringList { "Mass: Entry 146.5 is not numeric." });

    bool dateValid = true;
    const QDateTime fallback
        = collector.TryParseDateTime(QStringLiteral("Run"), QStringLiteral("Date"), QStringLiteral("soon"), dateValid);
    EXPECT_FALSE(dateValid);
    // On failure TryParseDateTime returns the current time; the 5-second tolerance covers the time
    // between that call and this check.
    EXPECT_LE(qAbs(fallback.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(
        collector.ValidationErrorList.Errors(QStringLiteral("Run")), QStringList { "Date: \"soon\" Is Not DateTime." });
    // An ISO 8601 text parses, and dateValid goes back to true, so the flag is written on success
    // as well as on failure.
    EXPECT_TRUE(collector
                    .TryParseDateTime(
                        QStringLiteral("Run"), QStringLiteral("Date"), QStringLiteral("2026-12-13T10:00:00"), dateValid)
                    .isValid());
    EXPECT_TRUE(dateValid);
}

TEST(DataCollectorTest, ErrorsRenderBySectionInFirstUseOrder)
{
    Quillon::Test::ScopedMessageBoxRecorder boxes;
    TmDataCollectorBase collector;
    collector.ValidationErrorList.AddValidationError(QStringLiteral("Residues"), QStringLiteral("Row 1: one"));
    collector.ValidationErrorList.AddValidationError(QStringLiteral("Bridge"), QStringLiteral("Amide: two"));
    // Section names match without regard to case: "residues" joins "Residues", and the heading
    // keeps the spelling first added. The next message differs from the first only in case and is
    // missing from the rendered text, so it is dropped as a duplicate.
    collector.ValidationErrorList.AddValidationError(QStringLiteral("residues"), QStringLiteral("Row 2: three"));
    collector.ValidationErrorList.AddValidationError(QStringLiteral("Residues"), QStringLiteral("ROW 1: ONE"));
    EXPECT_FALSE(collector.Validate(false));
    EXPECT_TRUE(boxes->Boxes.isEmpty()) << "no box unless asked";
    // Validate(true) shows one "Input Error" box: sections in first-use order, each message on its
    // own CRLF line, and a blank line after each section.
    EXPECT_FALSE(collector.Validate(true));
    ASSERT_EQ(boxes->Boxes.size(), 1);
    EXPECT_EQ(boxes->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_EQ(boxes->Boxes[0].Text,
        QStringLiteral("Section: Residues\r\nRow 1: one\r\nRow 2: three\r\n\r\n"
                       "Section: Bridge\r\nAmide: two\r\n\r\n"));
    // Reset empties the error list, after which Validate succeeds even when asked to show a box.
    collector.Reset();
    EXPECT_TRUE(collector.Validate(true));
}
