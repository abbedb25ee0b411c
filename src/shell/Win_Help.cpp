/*
 * Reads a nested list of help topics from an XML topic file and shows them in a window with a
 * topic tree, a keyword search and an HTML page viewer. TmHelpTopics flattens the Topic elements
 * into a list in document order, records each one's nesting depth, and reads pages from a HelpHTML
 * folder beside the topic file. TmWin_Help rebuilds the tree from those depths. The tree, the
 * result list, in-page links, searches and ShowContents all open pages through ShowTopic, which
 * keeps the shown index in FCurrent and moves the tree selection without setting off its own
 * handler again.
 */
#include "Win_Help.h"

#include "FormHelper.h"
#include "UiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace Quillon::Presentation {

using Logic::TnFuncIndex;

// The page folder sits beside the topic file: with the default ":/help/Topic.xml" it is
// ":/help/HelpHTML".
TmHelpTopics::TmHelpTopics(const QString& sTopicFile)
    : FFolder(QFileInfo(sTopicFile).path() + QStringLiteral("/HelpHTML"))
{
    QFile file(sTopicFile);
    // An unreadable file leaves the list empty and sets the error text, which ShowContents then
    // shows instead of a page.
    if (!file.open(QIODevice::ReadOnly)) {
        FError = QStringLiteral("The help topics cannot be read: ") + sTopicFile;
        return;
    }
    QXmlStreamReader xml(&file);
    // Counts open Topic elements minus one, so a top-level topic gets 0. For <Topic A><Topic
    // B/></Topic><Topic C/> the depths are A 0, B 1, C 0, because the reader also reports an end
    // token for the self-closing B.
    int depth = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Topic")) {
            ++depth;
            const auto attributes = xml.attributes();
            TmHelpTopic topic;
            topic.Title = attributes.value(QLatin1String("Title")).toString().trimmed();
            topic.File = attributes.value(QLatin1String("File")).toString().trimmed();
            topic.Keyword = attributes.value(QLatin1String("Keyword")).toString().trimmed();
            // Search words are split on semicolons and trimmed, and blank pieces are dropped:
            // "amino; ;mass" gives "amino" and "mass".
            for (const QString& word :
                attributes.value(QLatin1String("Keywords")).toString().split(u';', Qt::SkipEmptyParts))
                if (!word.trimmed().isEmpty())
                    topic.Keywords.append(word.trimmed());
            topic.Depth = depth;
            FItems.append(topic);
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("Topic")) {
            --depth;
        }
    }
    // On a parse error the topics read up to that point stay in the list, beside the error text.
    if (xml.hasError())
        FError = QStringLiteral("The help topics are damaged: ") + xml.errorString();
}

QString TmHelpTopics::PagePath(const QString& sFile) const
{
    return FFolder + u'/' + sFile;
}

QString TmHelpTopics::PageText(const QString& sFile) const
{
    // Page names come from the topic file; none may lead out of the page folder.
    if (sFile.isEmpty() || sFile.contains(QLatin1String("..")) || sFile.contains(u'/') || sFile.contains(u'\\'))
        return {};
    // A missing page and an empty page both give empty text, which ShowTopic reports as
    // unreadable.
    QFile file(PagePath(sFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QList<int> TmHelpTopics::Search(const QString& sKeyword) const
{
    const QString word = sKeyword.trimmed();
    QList<int> found;
    if (word.isEmpty())
        return found;
    // Keeps the first place a topic is found, so a topic that matches in several passes appears
    // once, at its best rank.
    const auto add = [&found](int i) {
        if (!found.contains(i))
            found.append(i);
    };
    // Pass one wants the whole function keyword, ignoring case: "mass" finds a topic whose Keyword
    // is "Mass" but not one whose Keyword is "MassCalc".
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Keyword.compare(word, Qt::CaseInsensitive) == 0)
            add(i);
    for (int i = 0; i < FItems.size(); ++i) {
        const TmHelpTopic& topic = FItems[i];
        if (topic.Title.contains(word, Qt::CaseInsensitive)
            || std::any_of(topic.Keywords.begin(), topic.Keywords.end(),
                [&word](const QString& k) { return k.contains(word, Qt::CaseInsensitive); }))
            add(i);
    }
    // Pass three strips tags before matching, so a word found only inside markup, such as an
    // attribute name, finds nothing; each page is read from its file again on every search.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (int i = 0; i < FItems.size(); ++i)
        if (QString(PageText(FItems[i].File)).remove(tags).contains(word, Qt::CaseInsensitive))
            add(i);
    return found;
}

TmWin_Help::TmWin_Help(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
{
    setObjectName(QStringLiteral("TmWin_Help"));
    setWindowTitle(QStringLiteral("Help"));
    mFuncIndex = TnFuncIndex::FNC_Help;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Keyword"), this);
    FKeyword = new QLineEdit(this);
    FKeyword->setObjectName(QStringLiteral("edtKeyword"));
    label->setBuddy(FKeyword);
    FSearch = new QPushButton(QStringLiteral("&Search"), this);
    FSearch->setObjectName(QStringLiteral("btnSearch"));
    searchRow->addWidget(label);
    searchRow->addWidget(FKeyword, 1);
    searchRow->addWidget(FSearch);
    layout->addLayout(searchRow);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QSplitter(Qt::Vertical, splitter);
    FTree = new QTreeWidget(left);
    FTree->setObjectName(QStringLiteral("tvTopics"));
    FTree->setHeaderHidden(true);
    FResults = new QListWidget(left);
    FResults->setObjectName(QStringLiteral("lstSearchResults"));
    // The result list stays hidden until a non-blank keyword is searched.
    FResults->hide();
    FViewer = new QTextBrowser(splitter);
    FViewer->setObjectName(QStringLiteral("HtmlViewer"));
    // The browser does not follow links itself; the anchorClicked handler below decides where each
    // one goes.
    FViewer->setOpenLinks(false);
    // The viewer gets a stretch factor and the tree side keeps the default, so widening the window
    // widens the page; 250 and 510 pixels are only the starting widths.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({ 250, 510 });
    layout->addWidget(splitter, 1);

    // The tree follows the topic file's nesting.
    QList<QTreeWidgetItem*> parents;
    for (int i = 0; i < FTopics.Items().size(); ++i) {
        const TmHelpTopic& topic = FTopics.Items()[i];
        // parents holds the ancestors of the next item, one per depth; trimming it to Depth leaves
        // the parent on top. For depths 0, 1, 1, 0 the second and third items hang under the
        // first, and the fourth starts a new root.
        while (parents.size() > topic.Depth)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(FTree) : new QTreeWidgetItem(parents.last());
        item->setText(0, topic.Title);
        // Each tree item stores its topic index, and FTreeItems is filled in the same order, so
        // FTreeItems[i] is the item of topic i.
        item->setData(0, Qt::UserRole, i);
        FTreeItems.append(item);
        parents.append(item);
    }
    FTree->expandAll();

    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            ShowTopic(item->data(0, Qt::UserRole).toInt());
    });
    // row is -1 while the list is empty or being cleared, which must not open a page.
    connect(FResults, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowTopic(FResults->item(row)->data(Qt::UserRole).toInt());
    });
    connect(FSearch, &QPushButton::clicked, this, &TmWin_Help::Search);
    connect(FKeyword, &QLineEdit::returnPressed, this, &TmWin_Help::Search);
    // Links between pages open inside the window; links elsewhere go to the system's browser.
    connect(FViewer, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A relative link is matched by its file name alone, so "pages/mass.htm" opens the topic
        // whose File is "mass.htm". A link to no known page, or one with no path such as a bare
        // "#anchor", does nothing.
        if (url.isRelative() && !url.path().isEmpty()) {
            const QString file = QFileInfo(url.path()).fileName();
            for (int i = 0; i < FTopics.Items().size(); ++i)
                if (FTopics.Items()[i].File == file) {
                    ShowTopic(i);
                    return;
                }
        } else if (!url.isRelative()) {
            UiServices::Get().OpenUrl(url.toString());
        }
    });

    ShowContents();
}

void TmWin_Help::ShowContents()
{
    if (FTopics.Items().isEmpty()) {
        // With no topics the viewer shows why: the read or parse error, or a plain notice when the
        // file held no Topic element.
        FViewer->setPlainText(FTopics.Error().isEmpty() ? QStringLiteral("No help topics.") : FTopics.Error());
        return;
    }
    ShowTopic(0);
}

void TmWin_Help::ShowTopic(int iTopic)
{
    // Asking for the topic already shown does nothing, so that page is not reloaded.
    if (iTopic < 0 || iTopic >= FTopics.Items().size() || iTopic == FCurrent)
        return;
    FCurrent = iTopic;
    const TmHelpTopic& topic = FTopics.Items()[iTopic];
    const QString text = FTopics.PageText(topic.File);
    if (text.isEmpty())
        FViewer->setPlainText(QStringLiteral("The page ") + topic.File + QStringLiteral(" cannot be read."));
    else
        FViewer->setHtml(text);
    // The blocker stops currentItemChanged from calling ShowTopic again while the tree follows a
    // page opened from elsewhere.
    const QSignalBlocker block(FTree);
    FTree->setCurrentItem(FTreeItems.value(iTopic));
}

void TmWin_Help::SearchKeyword(const QString& sKeyword)
{
    FKeyword->setText(sKeyword);
    Search();
    FKeyword->setFocus();
}

void TmWin_Help::Search()
{
    const QList<int> found = FTopics.Search(FKeyword->text());
    // Signals stay blocked until the method returns. Clearing and refilling the list and selecting
    // its first row therefore open nothing by themselves, so the best match is opened explicitly
    // below.
    const QSignalBlocker block(FResults);
    FResults->clear();
    for (const int i : found) {
        auto* item = new QListWidgetItem(FTopics.Items()[i].Title, FResults);
        item->setData(Qt::UserRole, i);
    }
    // A blank keyword finds nothing and hides the list; a non-blank one shows it even when nothing
    // matched, with a notice row.
    FResults->setVisible(!FKeyword->text().trimmed().isEmpty());
    if (found.isEmpty()) {
        if (!FKeyword->text().trimmed().isEmpty())
            FResults->addItem(QStringLiteral("No topic found."));
        return;
    }
    FResults->setCurrentRow(0);
    ShowTopic(found.first());
}

void TmWin_Help::CopyResult()
{
    const QString selected = FViewer->textCursor().selectedText();
    // Copies the selection, or the whole page as plain text when nothing is selected.
    QApplication::clipboard()->setText(selected.isEmpty() ? FViewer->toPlainText() : selected);
}

void TmWin_Help::PrintResult()
{
    // Prints on the program's shared printer; TmWin_MDI::PrintResult runs the print dialog on that
    // printer before calling this.
    FViewer->document()->print(&UiServices::Printer());
}

} // namespace Quillon::Presentation
