#pragma once

#include "Win_FuncXChildTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quillon::Presentation {

/** @brief One help topic of Topic.xml: a title, its page, its function keyword and extra search words. */
struct TmHelpTopic
{
    QString Title;
    QString File;
    QString Keyword;
    QStringList Keywords;
    int Depth = 0;
};

/** @brief The topic list of the help, read from Topic.xml (in tree order, each with its depth). */
class TmHelpTopics
{
public:
    /** @brief Reads the topic file; a broken one gives the topics read so far and an error text. */
    explicit TmHelpTopics(const QString& sTopicFile = QStringLiteral(":/help/Topic.xml"));

    [[nodiscard]] const QList<TmHelpTopic>& Items() const { return FItems; }
    [[nodiscard]] const QString& Error() const { return FError; }
    /** @return the folder of the pages (beside the topic file, "HelpHTML"). */
    [[nodiscard]] QString PagePath(const QString& sFile) const;
    /** @return the page's text, empty when it cannot be read. */
    [[nodiscard]] QString PageText(const QString& sFile) const;
    /**
     * @return the topics a keyword finds, best first: the topic whose function keyword it is, then those
     * whose title or search words contain it, then those whose page text contains it (without case).
     */
    [[nodiscard]] QList<int> Search(const QString& sKeyword) const;

private:
    QString FFolder;
    QList<TmHelpTopic> FItems;
    QString FError;
};

/** @brief The help window: the topic tree, a keyword search and the page. */
class TmWin_Help : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Help(QWidget* parent = nullptr);

    /** @brief Opens the first page ("Contents"). */
    void ShowContents();
    /**
     * @brief Puts the keyword into the search field, gives it the focus and searches: one best match opens
     * its page at once; the others are listed.
     */
    void SearchKeyword(const QString& sKeyword);
    /** @brief Opens a topic by its index in the topic list. */
    void ShowTopic(int iTopic);
    /** @return the index of the topic shown, or −1. */
    [[nodiscard]] int CurrentTopic() const { return FCurrent; }

    void CopyResult() override;
    void PrintResult() override;

    [[nodiscard]] const TmHelpTopics& Topics() const { return FTopics; }

private:
    void Search();

    TmHelpTopics FTopics;
    QTreeWidget* FTree = nullptr;
    QLineEdit* FKeyword = nullptr;
    QPushButton* FSearch = nullptr;
    QListWidget* FResults = nullptr;
    QTextBrowser* FViewer = nullptr;
    QList<QTreeWidgetItem*> FTreeItems;
    int FCurrent = -1;
};

} // namespace Quillon::Presentation
