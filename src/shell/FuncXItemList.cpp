#include "FuncXItemList.h"

#include "Win_FuncXChildTemplate.h"

namespace Quillon::Presentation {

using Logic::TnFuncIndex;

std::vector<TnFuncIndex> TmFuncIndexSet::Members() const
{
    std::vector<TnFuncIndex> members;
    for (int i = 0; i < Logic::FuncIndexCount; ++i)
        if (Contains(static_cast<TnFuncIndex>(i)))
            members.push_back(static_cast<TnFuncIndex>(i));
    return members;
}

TmFuncXItemList::TmFuncXItemList()
{
    using enum TnFuncIndex;
    struct Row
    {
        TnFuncIndex Index;
        const char* Tab;
        const char* Caption;
        bool OnTab;
    };
    static const Row rows[] = {
        {FNC_None, "", "Function", false},
        {FNC_AAA, "AAA", "Amino Acid Analysis", true},
        {FNC_Comp, "Comp", "Building Block Composition", true},
        {FNC_Digest, "Digest", "Digest", true},
        {FNC_EA, "E A", "Elemental Analysis", true},
        {FNC_Frag, "Frag", "Fragmentation", true},
        {FNC_HPLC, "HPLC", "HPLC Separation", true},
        {FNC_Helix, "Helix", "Helix Wheel/Net", true},
        {FNC_Iso, "Iso", "Isotopic Profile", true},
        {FNC_Lib, "Lib", "Combinatorial Library", true},
        {FNC_Motif, "Motif", "Motif", true},
        {FNC_MW, "M W", "Molecular Weight", true},
        {FNC_Ref, "Ref", "On-line Reference", true},
        {FNC_Seq, "Seq", "Sequence Parameters", true},
        {FNC_ZpH, "Z-pH", "Z - pH Profile", true},
        {FNC_DB, "", "Database Management", false},
        {FNC_Help, "", "Help", false},
        {FNC_Net, "", "Web Browser", false},
    };
    for (const Row& row : rows) {
        TmFuncXItem item;
        item.FuncIndex = row.Index;
        item.ShowOnTab = row.OnTab;
        item.TabString = QLatin1String(row.Tab);
        item.Caption = QLatin1String(row.Caption);
        // Every entry starts published; the build decides which stay so.
        item.IsPublished = Logic::IsFuncPublishedByDefault(row.Index);
        FItems.emplace(row.Index, std::move(item));
    }
    for (const auto& [index, item] : FItems) {
        if (!item.IsPublished)
            continue;
        FFuncMenuSet.Include(index);
        if (item.ShowOnTab)
            FFuncTabSet.Include(index);
    }
}

const TmFuncXItem& TmFuncXItemList::Item(TnFuncIndex nIndex) const
{
    return FItems.at(nIndex);
}

bool TmFuncXItemList::IsItemPublished(TnFuncIndex nIndex) const
{
    return FFuncTabSet.Contains(nIndex) || FFuncMenuSet.Contains(nIndex);
}

std::vector<TnFuncIndex> TmFuncXItemList::OrderedKeys() const
{
    std::vector<TnFuncIndex> keys;
    for (const auto& entry : FItems)
        keys.push_back(entry.first);
    return keys;
}

void TmFuncXItemList::SetFuncClass(TnFuncIndex nIndex, TmFuncClass aClass)
{
    FItems.at(nIndex).FuncClass = std::move(aClass);
}

TmWin_FuncXChildTemplate* TmFuncXItemList::CreateWindow(TnFuncIndex nIndex, QWidget* parent) const
{
    const TmFuncXItem& item = Item(nIndex);
    TmWin_FuncXChildTemplate* window = item.FuncClass ? item.FuncClass(parent) : new TmWin_FuncXChildTemplate(parent);
    window->mFuncIndex = nIndex;
    if (!item.FuncClass)
        window->setWindowTitle(item.Caption);
    return window;
}

} // namespace Quillon::Presentation
