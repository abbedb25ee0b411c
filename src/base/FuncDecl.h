#pragma once

#include "base/FuncIndex.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Quillon::Logic {

/**
 * @brief What a function is, declared once in its own folder: the menus, the tabs, the help and the
 * command line are all made from these declarations.
 */
struct TmFuncDecl
{
    TnFuncIndex FuncIndex = TnFuncIndex::FNC_None;
    /** @brief The caption of the function's window. */
    QString Caption;
    /** @brief The text of its tab; empty for a function without a tab. */
    QString TabString;
    /** @brief The caption of its item in the "Modules" menu; empty for a function without one. */
    QString MenuCaption;
    /** @brief Whether the function is offered in every build (the hidden ones only when the build publishes all). */
    bool PublishedByDefault = true;
    /** @brief The command-line commands that run it. */
    QStringList Commands;

    /** @return whether this build offers the function. */
    [[nodiscard]] bool IsPublished() const;
    /** @return the help keyword: the function's enumeration name ("FNC_MW"). */
    [[nodiscard]] QString HelpKeyword() const { return QLatin1String(FuncIndexName(FuncIndex)); }
    /** @return the object name of its "Modules" item ("mnuFuncMW"); empty when it has none. */
    [[nodiscard]] QString MenuName() const;
};

/** @brief Every declared function, the calculation functions in the order of the "Modules" menu first. */
class TmFuncCatalog
{
public:
    TmFuncCatalog() = delete;

    [[nodiscard]] static const std::vector<TmFuncDecl>& Items();
    /** @return the declaration of a function index; every index has one. */
    [[nodiscard]] static const TmFuncDecl& Item(TnFuncIndex nIndex);
    /** @return whether this build offers the function. */
    [[nodiscard]] static bool IsPublished(TnFuncIndex nIndex) { return Item(nIndex).IsPublished(); }
    /** @return the function that a command-line command runs, or null. */
    [[nodiscard]] static const TmFuncDecl* FindCommand(const QString& sCommand);
};

/**
 * @return whether every function is offered: in a build with QUILLON_PUBLISH_ALL, when the environment
 * variable QUILLON_PUBLISH_ALL is "1" (read at each call), or when the user chose to show all functions.
 */
[[nodiscard]] bool PublishesAll();
/** @brief Records the user's "Show All Functions" choice for this run (the main window keeps it in the settings). */
void SetPublishAllChosen(bool isChosen);

/** @return the declarations of the calculation functions, in the order the build lists their folders. */
[[nodiscard]] std::vector<TmFuncDecl> DeclaredFunctions();

} // namespace Quillon::Logic
