#pragma once

#include "base/FuncIndex.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace Quillon::Presentation {

class TmWin_FuncXChildTemplate;

/** @brief A set of function indexes. */
class TmFuncIndexSet
{
public:
    void Include(Logic::TnFuncIndex nIndex) { FBits |= Bit(nIndex); }
    [[nodiscard]] bool Contains(Logic::TnFuncIndex nIndex) const { return (FBits & Bit(nIndex)) != 0; }
    /** @return the members in index order. */
    [[nodiscard]] std::vector<Logic::TnFuncIndex> Members() const;
    bool operator==(const TmFuncIndexSet&) const = default;

private:
    static unsigned Bit(Logic::TnFuncIndex nIndex) { return 1U << static_cast<unsigned>(nIndex); }
    unsigned FBits = 0;
};

/** @brief Makes the window of a function. */
using TmFuncClass = std::function<TmWin_FuncXChildTemplate*(QWidget* parent)>;

/** @brief One function of the registry. */
struct TmFuncXItem
{
    Logic::TnFuncIndex FuncIndex = Logic::TnFuncIndex::FNC_None;
    TmFuncClass FuncClass;
    bool IsPublished = true;
    bool ShowOnTab = false;
    QString TabString;
    /** @brief The caption of the function's window. */
    QString Caption;
};

/**
 * @brief The registry of functions: which exist, which are offered, which have a tab, and the window
 * class of each. Made from the functions' declarations; publication follows the build.
 */
class TmFuncXItemList
{
public:
    TmFuncXItemList();
    /** @brief Takes the functions' publication afresh (after the user's choice changed). */
    void UpdatePublication();

    [[nodiscard]] const TmFuncXItem& Item(Logic::TnFuncIndex nIndex) const;
    [[nodiscard]] bool IsItemPublished(Logic::TnFuncIndex nIndex) const;
    /** @brief Published functions with a tab. */
    [[nodiscard]] const TmFuncIndexSet& FuncTabSet() const { return FFuncTabSet; }
    /** @brief Published functions. */
    [[nodiscard]] const TmFuncIndexSet& FuncMenuSet() const { return FFuncMenuSet; }
    /** @brief Every index in ascending order. */
    [[nodiscard]] std::vector<Logic::TnFuncIndex> OrderedKeys() const;

    /** @brief Attaches the window class of a function (its window is the template window until then). */
    void SetFuncClass(Logic::TnFuncIndex nIndex, TmFuncClass aClass);
    /** @brief Makes a window of the function's class, owned by parent, with its index set. */
    [[nodiscard]] TmWin_FuncXChildTemplate* CreateWindow(Logic::TnFuncIndex nIndex, QWidget* parent) const;

private:
    std::map<Logic::TnFuncIndex, TmFuncXItem> FItems;
    TmFuncIndexSet FFuncTabSet;
    TmFuncIndexSet FFuncMenuSet;
};

/** @brief Attaches the windows of the calculation functions (made by the build from the function list). */
void AttachFunctionWindows(TmFuncXItemList& aList);

} // namespace Quillon::Presentation
