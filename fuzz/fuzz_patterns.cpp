// The patterns users type: digest terms ("Lys/, Arg/", "Pro-Xxx/Gly-Pro") and motif expressions, searched in a
// sequence. The input is a pattern, a line break and the text to search. Besides not crashing: a refused digest
// term says why, a motif expression either compiles or says why, a search ends within its effort bound (the
// fuzzer's timeout catches one that does not) and every match lies inside the text.
#include "Definition.h"
#include "EntityList.h"
#include "functions/digest/Proc_Digest.h"
#include "functions/motif/Proc_Motif.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Quillon;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = input.indexOf(u'\n');
    const QString pattern = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QString() : input.mid(cut + 1);

    Corvane::TmEntityList<QStringList> terms;
    QStringList errors;
    Logic::TmDigestProcessor::ParsePattern(pattern, terms, errors);
    for (const QString& error : errors)
        require(!error.trimmed().isEmpty(), "a refused digest term says why");

    Logic::TmMotifPatternMatch match;
    try {
        match.Compile(pattern);
    } catch (const Corvane::Exception& e) {
        require(!e.Message().isEmpty(), "a refused expression says why");
        return 0;
    }
    try {
        for (const Logic::TmMotifMatch& m : match.Matches(text)) {
            require(m.Position >= 0 && m.Length > 0, "a match has a place and a length");
            require(m.Position + m.Length <= text.size(), "a match lies inside the text");
        }
    } catch (const Corvane::Exception& e) {
        require(!e.Message().isEmpty(), "a search stopped by its bound says so");
    }
    return 0;
}
