/*
 * Checks the shared helpers: LmXmlHelper's tag search, replace, insert, escape and file save and
 * load, LmMathHelper's half-even rounding, LmStringHelper's number formatting, and the switchable
 * MessageBox service. Most cases run as tables, with SCOPED_TRACE naming each case in failure
 * output. XmlFileTest gives each test its own QTemporaryDir, and the message box tests swap in
 * recording services and put back the one they replaced.
 */
#include "Definition.h"
#include "MathHelper.h"
#include "MessageBox.h"
#include "StringHelper.h"
#include "XmlHelper.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using Corvane::LmMathHelper;
using Corvane::LmStringHelper;
using Corvane::LmXmlHelper;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {
// Shared opening and closing tag texts for the tag search tests.
const QString Open = QStringLiteral("<t>");
const QString Close = QStringLiteral("</t>");
} // namespace

TEST(XmlHelperTest, TagSearchesFindTheFirstCompletePair)
{
    struct Case
    {
        const char* name;
        QString text;
        QString tag;
        QString content;
    };
    // A pair needs the opening text first and a closing text after it. The first closing text
    // after the first opening text ends the pair, so a nested opening text stays inside the
    // content.
    const Case cases[] = {
        { "one pair", "ab<t>xy</t>cd", "<t>xy</t>", "xy" },
        { "first of two pairs", "<t>1</t><t>2</t>", "<t>1</t>", "1" },
        { "empty content", "a<t></t>b", "<t></t>", "" },
        { "no opening text", "ab xy</t>cd", "", "" },
        { "no closing text", "ab<t>xy", "", "" },
        { "closing text only before the opening text", "</t>ab<t>xy", "", "" },
        { "nested opening text stays in the content", "<t>a<t>b</t>c</t>", "<t>a<t>b</t>", "a<t>b" },
        { "empty text", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GetTag returns the whole pair with both tag texts, GetTagContent only what lies between
        // them; both give "" when no pair is found.
        EXPECT_EQ(LmXmlHelper::GetTag(Open, Close, c.text), c.tag);
        EXPECT_EQ(LmXmlHelper::GetTagContent(Open, Close, c.text), c.content);
    }
}

TEST(XmlHelperTest, TagContentListCollectsSuccessivePairs)
{
    // Text between pairs is ignored, an empty pair yields an empty entry, and a final opening text
    // without a closing text adds nothing.
    EXPECT_EQ(LmXmlHelper::GetTagContentList(Open, Close, "x<t>1</t> <t></t>\r\n<t>3</t><t>open"),
        QStringList({ "1", "", "3" }));
    EXPECT_TRUE(LmXmlHelper::GetTagContentList(Open, Close, "no tags here").isEmpty());
    EXPECT_TRUE(LmXmlHelper::GetTagContentList(Open, Close, "").isEmpty());

    // The real column definitions of a table element.
    const QString schema = "<Qlon_Schema>\r\n"
                           "<Qlon_ColumnDef><Qlon_DefName>Abbrev</Qlon_DefName></Qlon_ColumnDef>\r\n"
                           "<Qlon_ColumnDef><Qlon_DefName>MW</Qlon_DefName></Qlon_ColumnDef>\r\n"
                           "</Qlon_Schema>";
    // One search feeds the next: the text of each column definition is searched again for its
    // name.
    const QStringList defs = LmXmlHelper::GetTagContentList("<Qlon_ColumnDef>", "</Qlon_ColumnDef>", schema);
    ASSERT_EQ(defs.size(), 2);
    EXPECT_EQ(LmXmlHelper::GetTagContent("<Qlon_DefName>", "</Qlon_DefName>", defs[1]), "MW");
}

// Regression: an empty opening and closing text matched at the same place again and again, so the
// content list never ended. An empty tag text is never found, as no text search finds it.
TEST(XmlHelperTest, EmptyTagTextsFindNothing)
{
    struct Case
    {
        const char* name;
        QString open;
        QString close;
    };
    const Case cases[] = { { "both empty", "", "" }, { "empty opening", "", "</t>" }, { "empty closing", "<t>", "" } };
    const QString text = QStringLiteral("a<t>b</t>c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LmXmlHelper::GetTag(c.open, c.close, text), "");
        EXPECT_EQ(LmXmlHelper::GetTagContent(c.open, c.close, text), "");
        EXPECT_TRUE(LmXmlHelper::GetTagContentList(c.open, c.close, text).isEmpty());
        // SetTag with an empty tag text returns its input unchanged.
        EXPECT_EQ(LmXmlHelper::SetTag(c.open, c.close, text, "X"), text);
    }
}

TEST(XmlHelperTest, SetTagReplacesTheFirstPairOrLeavesTheText)
{
    // Only the first pair is replaced, tag texts included, so "<t>new</t>" keeps the tags and ""
    // removes them.
    EXPECT_EQ(LmXmlHelper::SetTag(Open, Close, "a<t>old</t>b<t>2</t>", "<t>new</t>"), "a<t>new</t>b<t>2</t>");
    EXPECT_EQ(LmXmlHelper::SetTag(Open, Close, "a<t>old</t>b", ""), "ab");
    // Without a complete pair the text comes back as given.
    EXPECT_EQ(LmXmlHelper::SetTag(Open, Close, "a<t>old b", "X"), "a<t>old b");
    EXPECT_EQ(LmXmlHelper::SetTag(Open, Close, "</t>a<t>", "X"), "</t>a<t>");
}

TEST(XmlHelperTest, InjectTextInsertsAfterPositionManyCharacters)
{
    struct Case
    {
        int pos;
        QString expected;
    };
    // Positions below 0 clamp to the start and positions past the end clamp to the end: for
    // "abcd", -5 acts as 0 and 100 as 4.
    const Case cases[] = {
        { 0, "XYabcd" },
        { -5, "XYabcd" },
        { 1, "aXYbcd" },
        { 2, "abXYcd" },
        { 4, "abcdXY" },
        { 100, "abcdXY" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(LmXmlHelper::InjectText(c.pos, "XY", "abcd"), c.expected);
    }
    // On empty text any position inserts at 0.
    EXPECT_EQ(LmXmlHelper::InjectText(3, "XY", ""), "XY");
}

TEST(XmlHelperTest, EncodeEscapesTheFiveCharactersAndDecodeRestoresThem)
{
    const QString value = QStringLiteral("a<b & c>'d\"e");
    const QString encoded = LmXmlHelper::XmlEncode(value);
    // Each of & < > ' " becomes its named reference, and all other characters stay.
    EXPECT_EQ(encoded, "a&lt;b &amp; c&gt;&apos;d&quot;e");
    EXPECT_EQ(LmXmlHelper::XmlDecode(encoded), value);

    EXPECT_EQ(LmXmlHelper::XmlEncode("Fmoc-Lys(Boc)-OH"), "Fmoc-Lys(Boc)-OH");
    EXPECT_EQ(LmXmlHelper::XmlEncode(""), "");
}

TEST(XmlHelperTest, ValueHoldingAReferenceReadsBackAsWritten)
{
    // The ampersand is escaped first, so the text "&lt;" survives a round trip instead of turning into "<".
    for (const QString& value : { QStringLiteral("&lt;"), QStringLiteral("&amp;"), QStringLiteral("x &quot;y&quot;"),
             QStringLiteral("&&;&"), QStringLiteral("&AMP;lt;") }) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(LmXmlHelper::XmlDecode(LmXmlHelper::XmlEncode(value)), value);
    }
    // Encoding turns only the ampersand of "&lt;" into "&amp;", and decoding undoes only that one
    // step.
    EXPECT_EQ(LmXmlHelper::XmlEncode("&lt;"), "&amp;lt;");
    EXPECT_EQ(LmXmlHelper::XmlDecode("&amp;lt;"), "&lt;");
}

TEST(XmlHelperTest, DecodeMatchesReferencesWithoutRegardToCase)
{
    EXPECT_EQ(LmXmlHelper::XmlDecode("&LT;&Gt;&AMP;&Quot;&aPoS;"), "<>&\"'");
    // Anything that is not one of the five references stays as it is.
    EXPECT_EQ(LmXmlHelper::XmlDecode("a & b &nbsp; &lt &#60; &"), "a & b &nbsp; &lt &#60; &");
}

class XmlFileTest : public ::testing::Test
{
protected:
    // SetUp asserts that the temporary folder exists; a fatal failure here stops the test before
    // it uses the folder.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    // Paths lie inside this test's own folder, so tests never share files.
    [[nodiscard]] QString Path(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
};

TEST_F(XmlFileTest, LoadOfAMissingFileIsEmpty)
{
    // A missing file, even one in a missing folder, reads as empty text instead of raising.
    EXPECT_EQ(LmXmlHelper::LoadXML(Path("missing.xml")), "");
    EXPECT_EQ(LmXmlHelper::LoadXML(Path("no/such/folder/missing.xml")), "");
}

TEST_F(XmlFileTest, SaveWritesUtf8WithoutByteOrderMarkByteForByte)
{
    // Ä, en dash, micro sign, a CJK character and one outside the basic plane (a surrogate pair in UTF-16).
    const QString text = QStringLiteral("<a>\u00C4\u2013\u00B5 \u4E2D \U0001F600</a>\r\n");
    // The exact bytes the saved file must hold, starting with the first byte of the text and no
    // byte order mark in front.
    const QByteArray expected("<a>\xC3\x84\xE2\x80\x93\xC2\xB5 \xE4\xB8\xAD \xF0\x9F\x98\x80</a>\r\n");
    const QString path = Path("out.xml");

    LmXmlHelper::SaveXML(text, path);
    EXPECT_EQ(ReadBytes(path), expected);
    // Loading the bytes back must give the same QString, line end included.
    EXPECT_EQ(LmXmlHelper::LoadXML(path), text);
}

TEST_F(XmlFileTest, SaveReplacesAnExistingFile)
{
    const QString path = Path("db.xml");
    // The old content is longer than anything written later, so any leftover bytes would show in
    // the comparison.
    WriteBytes(path, QByteArray("a much longer old content that must not survive in any part"));
    LmXmlHelper::SaveXML("new", path);
    EXPECT_EQ(ReadBytes(path), QByteArray("new"));

    // Saving empty text leaves a file of zero bytes rather than removing it.
    LmXmlHelper::SaveXML("", path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ReadBytes(path), QByteArray());
}

TEST_F(XmlFileTest, SaveIntoAFolderThatCannotHoldTheFileRaises)
{
    // A regular file used as folder fails for every user, root included.
    WriteBytes(Path("afile"), "x");
    // Both a plain file used as a folder and a folder that does not exist must raise EFileError,
    // so the save creates no folders.
    for (const QString& path : { Path("afile/x.xml"), Path("missing/x.xml") }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(LmXmlHelper::SaveXML("text", path), Corvane::EFileError);
    }
    // The failed saves left the existing file untouched.
    EXPECT_EQ(ReadBytes(Path("afile")), QByteArray("x"));
}

TEST(MathHelperTest, RoundsHalfToEven)
{
    struct Case
    {
        double value;
        double expected;
    };
    // Exact .5 ties go to the even neighbour for either sign (2.5 to 2, 3.5 to 4, -2.5 to -2);
    // values off the tie round to the nearest integer.
    const Case cases[] = {
        { 2.5, 2.0 },
        { 3.5, 4.0 },
        { -2.5, -2.0 },
        { -3.5, -4.0 },
        { 0.5, 0.0 },
        { 1.5, 2.0 },
        { 2.4999, 2.0 },
        { 2.5001, 3.0 },
        { -2.6, -3.0 },
        { 7.0, 7.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LmMathHelper::RoundHalfEven(c.value), c.expected);
    }
}

TEST(MathHelperTest, RoundsToDecimalsWithDecimalTiesToTheEvenDigit)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    // Ties are the decimal texts as written: 2.675 is stored just below the tie, yet counts as a tie.
    const Case cases[] = {
        { 2.675, 2, 2.68 },
        { 2.665, 2, 2.66 },
        { 1.125, 2, 1.12 },
        { 1.135, 2, 1.14 },
        { -2.675, 2, -2.68 },
        { -1.125, 2, -1.12 },
        { 2.674, 2, 2.67 },
        { 2.6751, 2, 2.68 },
        { 2.6649, 2, 2.66 },
        { 0.015, 2, 0.02 },
        { 0.005, 2, 0.0 },
        { 0.0051, 2, 0.01 },
        { 0.0004, 2, 0.0 },
        { 9.995, 2, 10.0 },
        { 146.14552, 4, 146.1455 },
        { 146.14555, 4, 146.1456 },
        { 75.067, 5, 75.067 },
        { 2.5, 0, 2.0 },
        { 3.5, 0, 4.0 },
        { 1234.5, 0, 1234.0 },
    };
    // 0.005 ties between 0.00 and 0.01 and goes to 0.00, while 0.015 goes to 0.02; 9.995 carries
    // into the integer part and gives 10.0; with 0 decimals the rule matches the one-argument
    // form.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        // The result is the double nearest the rounded decimal.
        EXPECT_DOUBLE_EQ(LmMathHelper::RoundHalfEven(c.value, c.decimals), c.expected);
    }
}

TEST(MathHelperTest, TruncCutsTowardZero)
{
    // Trunc drops the fraction toward zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(LmMathHelper::Trunc(2.9), 2.0);
    EXPECT_EQ(LmMathHelper::Trunc(-2.9), -2.0);
}

TEST(StringHelperTest, GeneralFormatUsesFifteenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    // At most 15 significant digits; values of 1e15 and above, or below 1e-5, switch to an E
    // exponent with no plus sign and no leading zeros. Trailing zeros are dropped, and -0.0 prints
    // as 0.
    const Case cases[] = {
        { 75.067, "75.067" },
        { -2.0157, "-2.0157" },
        { 0.984, "0.984" },
        { -0.98472, "-0.98472" },
        { 100.0, "100" },
        { 0.1 + 0.2, "0.3" },
        { 1.0 / 3.0, "0.333333333333333" },
        { 2.0 / 3.0, "0.666666666666667" },
        { 0.0, "0" },
        { -0.0, "0" },
        { 999999999999999.0, "999999999999999" },
        { 1e15, "1E15" },
        { 1e20, "1E20" },
        { 123456789012345678.0, "1.23456789012346E17" },
        { -1.5e20, "-1.5E20" },
        { 0.00001, "0.00001" },
        { 0.0000099, "9.9E-6" },
        { 1.5e-7, "1.5E-7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LmStringHelper::FloatToStrGeneral(c.value), QLatin1String(c.expected));
    }
}

TEST(StringHelperTest, GeneralFormatTakesTheDecimalSeparatorAsked)
{
    // Only the separator changes; the exponent form and whole numbers stay as before.
    EXPECT_EQ(LmStringHelper::FloatToStrGeneral(-2.0157, u','), "-2,0157");
    EXPECT_EQ(LmStringHelper::FloatToStrGeneral(0.984, u','), "0,984");
    EXPECT_EQ(LmStringHelper::FloatToStrGeneral(1.5e-7, u','), "1,5E-7");
    EXPECT_EQ(LmStringHelper::FloatToStrGeneral(100.0, u','), "100");
}

TEST(StringHelperTest, FormatFixedRightAlignsInTheWidth)
{
    struct Case
    {
        double value;
        int decimals;
        int width;
        const char* expected;
    };
    // Width is a minimum: shorter text is padded with spaces on the left, and longer text such as
    // 1000000.0 in width 3 is not cut.
    const Case cases[] = {
        { 146.14552, 4, 10, "  146.1455" },
        { -2.0157, 2, 8, "   -2.02" },
        { -0.98472, 3, 7, " -0.985" },
        { 146.14552, 4, 4, "146.1455" },
        { 75.067, 0, 5, "   75" },
        { 0.0, 2, 0, "0.00" },
        { 1e6, 1, 3, "1000000.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LmStringHelper::FormatFixed(c.value, c.decimals, c.width), QLatin1String(c.expected));
    }
}

TEST(MessageBoxTest, RecorderSeesEachBoxAndAnswersFromItsScript)
{
    // The recorder logs every box shown while it lives and answers from Answers in order.
    Quillon::Test::ScopedMessageBoxRecorder boxes;
    using Corvane::TmMsgDlgBtn;
    using Corvane::TmMsgDlgType;

    boxes->Answers.append(TmMsgDlgBtn::mbYes);
    EXPECT_EQ(Corvane::MessageBox::Show("Confirm", "Overwrite?", TmMsgDlgType::mtConfirmation,
                  { TmMsgDlgBtn::mbYes, TmMsgDlgBtn::mbNo }, TmMsgDlgBtn::mbNo),
        TmMsgDlgBtn::mbYes);
    // With the script used up, the box's default button answers.
    EXPECT_EQ(Corvane::MessageBox::Show("Confirm", "Again?", TmMsgDlgType::mtConfirmation,
                  { TmMsgDlgBtn::mbYes, TmMsgDlgBtn::mbNo }, TmMsgDlgBtn::mbNo),
        TmMsgDlgBtn::mbNo);
    // Error supplies the caption "Error", the type mtError and an OK-only button set, as checked
    // below.
    EXPECT_EQ(Corvane::MessageBox::Error("Unbalanced"), TmMsgDlgBtn::mbOK);

    ASSERT_EQ(boxes->Boxes.size(), 3);
    const Corvane::TmMessageBoxRequest& first = boxes->Boxes[0];
    EXPECT_EQ(first.Caption, "Confirm");
    EXPECT_EQ(first.Text, "Overwrite?");
    EXPECT_EQ(first.Type, TmMsgDlgType::mtConfirmation);
    // Buttons compares as the set of the buttons passed to Show.
    EXPECT_EQ(first.Buttons, Corvane::TmMsgDlgButtons({ TmMsgDlgBtn::mbYes, TmMsgDlgBtn::mbNo }));
    EXPECT_FALSE(first.Buttons.Contains(TmMsgDlgBtn::mbOK));

    const Corvane::TmMessageBoxRequest& error = boxes->Boxes[2];
    EXPECT_EQ(error.Caption, "Error");
    EXPECT_EQ(error.Text, "Unbalanced");
    EXPECT_EQ(error.Type, TmMsgDlgType::mtError);
    EXPECT_EQ(error.Buttons, Corvane::TmMsgDlgButtons({ TmMsgDlgBtn::mbOK }));
}

TEST(MessageBoxTest, SetServiceHandsBackThePreviousService)
{
    // Raw pointers are kept before the owners move into SetService, so the test can inspect each
    // recorder while the service holds it.
    auto first = std::make_unique<Quillon::Test::TmRecordingMessageBox>();
    auto second = std::make_unique<Quillon::Test::TmRecordingMessageBox>();
    Quillon::Test::TmRecordingMessageBox* firstPtr = first.get();
    Quillon::Test::TmRecordingMessageBox* secondPtr = second.get();

    // SetService returns the service it replaced; the first call hands back the one in place
    // before the test, kept in original for the restore at the end.
    std::unique_ptr<Corvane::IMessageBoxService> original = Corvane::MessageBox::SetService(std::move(first));
    ASSERT_NE(original, nullptr);
    std::unique_ptr<Corvane::IMessageBoxService> previous = Corvane::MessageBox::SetService(std::move(second));
    EXPECT_EQ(previous.get(), firstPtr);

    // Only the current service, the second recorder, sees the box, and Information uses the
    // caption "Information".
    Corvane::MessageBox::Information("to the second");
    EXPECT_TRUE(firstPtr->Boxes.isEmpty());
    ASSERT_EQ(secondPtr->Boxes.size(), 1);
    EXPECT_EQ(secondPtr->Boxes[0].Caption, "Information");

    // Putting original back returns the second recorder, so previous and restored destroy the two
    // recorders at the end of the test.
    std::unique_ptr<Corvane::IMessageBoxService> restored = Corvane::MessageBox::SetService(std::move(original));
    EXPECT_EQ(restored.get(), secondPtr);
}
