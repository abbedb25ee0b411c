// Runs one text through every reader of the sequence notation: the check, the linear form, the token and stack
// lists, both code-base conversions, the element formula and the bridge counts. Besides not crashing, each must
// keep its promises: a failed check names its problem, the conversions never grow a text without bound.
#include "Definition.h"
#include "MessageBox.h"
#include "base/SeqTrans_Def.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Quillon;

class SilentBoxes : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override { return request.DefaultButton; }
};

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

Database::TmAEDB* database = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    Corvane::MessageBox::SetService(std::make_unique<SilentBoxes>());
    static Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    database = &db;
    return 0;
}

namespace {

void readAll(const QString& text)
{
    // Sequences are typed, so long inputs only slow the search down.
    QString error;
    const bool valid = Logic::SeqUtility::SeqCheck(text, error);
    require(valid || !error.isEmpty(), "a refused sequence says why");
    if (!valid)
        return;

    const int codeBase = Logic::SeqUtility::GetSeqCodeBase(text);
    require(codeBase == 1 || codeBase == 3, "the code base is one or three");
    const QString linear = Logic::SeqTransFacade::GetSeqLinear(text);
    QStringList tokens;
    Logic::SeqTransFacade::LinearSeqToList(linear, tokens, codeBase);
    Corvane::TmEntityList<Logic::TmSeqTokenInfo> stack;
    Logic::SeqTransFacade::SeqToStackList(stack, text, codeBase);

    // A residue name grows to at most a handful of characters in the other code.
    const QString three = Logic::SeqTransFacade::Seq123(text, database->tbl321);
    require(three.size() <= 16 * text.size() + 64, "one to three stays bounded");
    const QString one = Logic::SeqTransFacade::Seq321(text, database->tbl321);
    require(one.size() <= 16 * text.size() + 64, "three to one stays bounded");

    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    Logic::SeqUtility::GetBothBridgeCount(text, amide, disulfide);
    require(amide >= 0 && disulfide >= 0, "bridge counts are not negative");
    Corvane::TmEntityList<Logic::TmElementInfo> elements;
    std::int32_t amideBridges = 0;
    std::int32_t disulfideBridges = 0;
    Logic::SeqTransFacade::SeqToElementList(text, elements, amideBridges, disulfideBridges);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Sequences are typed, so long inputs only slow the search down.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Repeats may write out up to ten million characters, which every reader then walks: under the sanitizers
    // that takes longer than the time allowed for one input. Texts whose repeat counts could reach that far
    // (all counts multiplied, an upper bound) are left to the load tests.
    double bound = static_cast<double>(text.size());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u')' || !text[i + 1].isDigit())
            continue;
        double count = 0;
        for (qsizetype j = i + 1; j < text.size() && text[j].isDigit() && count < 1e12; ++j)
            count = count * 10 + text[j].digitValue();
        bound *= std::max(count, 1.0);
    }
    if (bound > 200000)
        return 0;
    // The readers report what they cannot read by raising the common exception, which every caller shows; that
    // is an answer, as long as it says something. Anything else escaping is a fault.
    try {
        readAll(text);
    } catch (const Corvane::Exception& e) {
        require(!e.Message().isEmpty(), "an error says what is wrong");
    }
    return 0;
}
