/*
 * Each HTML help page is scanned in document order, and every output block is checked against the
 * input and command blocks seen before it. The command runs through the command-line tool in the
 * fixture's directory, with the input as standard input. The run must exit with 0 and print
 * exactly the block's text. unescape and splitCommand turn the page text back into what a user
 * would type.
 */
#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using Quillon::Test::CliTest;

QString unescape(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Ampersand goes last so that "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// A command line as typed in a shell: blanks separate, double quotes keep blanks.
QStringList splitCommand(const QString& line)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool any = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            // Marking a quote as content keeps empty quoted arguments: a "" b splits into "a", ""
            // and "b".
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                args.append(current);
            current.clear();
            any = false;
        } else {
            current.append(c);
            any = true;
        }
    }
    if (any)
        args.append(current);
    return args;
}

} // namespace

// Every worked example of the help gives, through the command line, exactly what its page states.
TEST_F(CliTest, EveryWorkedExampleOfTheHelpGivesTheResultItsPageStates)
{
    const QDir pages(QStringLiteral(QUILLON_HELP_DIR));
    const QStringList files = pages.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // The lazy match stops each block at its first closing tag, and the dot option lets a block
    // span several lines.
    static const QRegularExpression block(QStringLiteral("<pre class=\"(input|command|output)\">(.*?)</pre>"),
        QRegularExpression::DotMatchesEverythingOption);
    int examples = 0;
    for (const QString& file : files) {
        QFile page(pages.filePath(file));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QString input;
        QString command;
        auto it = block.globalMatch(html);
        while (it.hasNext()) {
            const auto match = it.next();
            const QString kind = match.captured(1);
            const QString text = unescape(match.captured(2));
            if (kind == QLatin1String("input")) {
                input = text + u'\n';
            } else if (kind == QLatin1String("command")) {
                command = text.trimmed();
            } else {
                SCOPED_TRACE((file + QStringLiteral(": ") + command).toStdString());
                QStringList args = splitCommand(command);
                ASSERT_FALSE(args.isEmpty());
                ASSERT_EQ(args.takeFirst(), QStringLiteral("quillon-cli"));
                const auto result = RunIn(FDir.path(), args, input.toUtf8());
                EXPECT_EQ(result.Exit, 0) << result.Err.toStdString();
                // An empty output block expects no output at all; any other block expects its text
                // plus one final newline.
                EXPECT_EQ(QString::fromUtf8(result.Out), text.isEmpty() ? QString() : text + u'\n');
                ++examples;
                // After clearing, an output block with no new command fails the non-empty check
                // instead of rerunning the last command.
                input.clear();
                command.clear();
            }
        }
    }
    EXPECT_GT(examples, 0);
}
