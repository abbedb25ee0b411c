/*
 * Builds the function registry from the catalogue's declarations, keyed by function index in an
 * ordered map. From it, two bit sets are derived: published functions, and published functions
 * with a non-empty tab string. The constructor fills the items, works out publication, then
 * attaches window factories. CreateWindow uses an item's factory, or the template window when none
 * is set.
 */
#include "FuncXItemList.h"

#include "Win_FuncXChildTemplate.h"
#include "Win_Help.h"
#include "base/FuncDecl.h"
#include "shell/Win_DB.h"

namespace Quillon::Presentation {

using Logic::TnFuncIndex;

std::vector<TnFuncIndex> TmFuncIndexSet::Members() const
{
    std::vector<TnFuncIndex> members;
    // Tests each index from 0 to FuncIndexCount - 1, so members come out ascending; for example,
    // bits 1 and 4 set give {1, 4}.
    for (int i = 0; i < Logic::FuncIndexCount; ++i)
        if (Contains(static_cast<TnFuncIndex>(i)))
            members.push_back(static_cast<TnFuncIndex>(i));
    return members;
}

TmFuncXItemList::TmFuncXItemList()
{
    for (const Logic::TmFuncDecl& decl : Logic::TmFuncCatalog::Items()) {
        TmFuncXItem item;
        item.FuncIndex = decl.FuncIndex;
        item.ShowOnTab = !decl.TabString.isEmpty();
        item.TabString = decl.TabString;
        item.Caption = decl.Caption;
        FItems.emplace(decl.FuncIndex, std::move(item));
    }
    UpdatePublication();
    AttachFunctionWindows(*this);
    // SetFuncClass finds the item with at(), so an index without a catalogue declaration throws
    // std::out_of_range.
    SetFuncClass(TnFuncIndex::FNC_DB, [](QWidget* parent) { return new TmWin_DB(parent); });
    SetFuncClass(TnFuncIndex::FNC_Help, [](QWidget* parent) { return new TmWin_Help(parent); });
}

void TmFuncXItemList::UpdatePublication()
{
    // Both sets are cleared first, so a function no longer published drops out of them.
    FFuncTabSet = {};
    FFuncMenuSet = {};
    for (auto& [index, item] : FItems) {
        item.IsPublished = Logic::TmFuncCatalog::IsPublished(index);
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
    // A factory-made window keeps its own title; only the template window takes the item's
    // caption.
    if (!item.FuncClass)
        window->setWindowTitle(item.Caption);
    return window;
}

} // namespace Quillon::Presentation
