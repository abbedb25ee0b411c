#pragma once

#include "UniqueRNDVarInfo.h"

#include <QHash>
#include <QString>

#include <vector>

namespace Quillon::Logic {

/**
 * @brief An ordered list of distinct count codes with a hashed look-up by text. Codes keep the compact
 * form the engines made them in; their texts are written when read.
 */
class TmHashedStringList
{
public:
    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    /** @return the text of item i. */
    [[nodiscard]] QString Strings(int i) const;
    [[nodiscard]] QString operator[](int i) const { return Strings(i); }
    /** @return item i as a code (for decoding without its text). */
    [[nodiscard]] const TmBinCode& Codes(int i) const;
    /** @return the index of the item with this text, or −1. */
    [[nodiscard]] int IndexOf(const QString& sText) const;
    /** @brief Appends the text unless it is already listed. @return its index. */
    int Add(const QString& sText);
    /** @brief Appends the code unless its text is already listed. @return its index. */
    int Add(const TmBinCode& aCode);
    /** @brief Appends a code the caller knows to be new, without looking it up. @return its index. */
    int AppendNew(TmBinCode aCode);
    void Clear();

private:
    void CatchUpIndex() const;

    std::vector<TmBinCode> FItems;
    // Built on the first look-up and extended lazily, so that an engine filling the list pays nothing for it.
    mutable QHash<QString, int> FIndex;
    mutable std::size_t FIndexed = 0;
};

} // namespace Quillon::Logic
