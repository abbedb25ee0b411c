/*
 * Routes every message box through one replaceable service held in a function-local static; the
 * named helpers only fill in the caption and the type. The default service prints the box to
 * standard error and answers with its default button. SetService swaps services and always leaves
 * one installed.
 */
#include "MessageBox.h"

#include <cstdio>

namespace Corvane {

namespace {
std::unique_ptr<IMessageBoxService>& service()
{
    // Built on the first call, so a box shown before any SetService still has a service.
    static std::unique_ptr<IMessageBoxService> instance = std::make_unique<TmStdErrMessageBoxService>();
    return instance;
}
} // namespace

TmMsgDlgBtn MessageBox::Show(const QString& sCaption, const QString& sText, TmMsgDlgType nType, TmMsgDlgButtons buttons,
    TmMsgDlgBtn defaultButton)
{
    return service()->Show(TmMessageBoxRequest { sCaption, sText, nType, buttons, defaultButton });
}

TmMsgDlgBtn MessageBox::Information(const QString& sText)
{
    return Show(QStringLiteral("Information"), sText, TmMsgDlgType::mtInformation);
}

TmMsgDlgBtn MessageBox::Warning(const QString& sText)
{
    return Show(QStringLiteral("Warning"), sText, TmMsgDlgType::mtWarning);
}

TmMsgDlgBtn MessageBox::Error(const QString& sText)
{
    return Show(QStringLiteral("Error"), sText, TmMsgDlgType::mtError);
}

std::unique_ptr<IMessageBoxService> MessageBox::SetService(std::unique_ptr<IMessageBoxService> newService)
{
    std::unique_ptr<IMessageBoxService> previous = std::move(service());
    // A null argument installs a fresh standard-error service, so Show never calls through null.
    service() = newService ? std::move(newService) : std::make_unique<TmStdErrMessageBoxService>();
    return previous;
}

TmMsgDlgBtn TmStdErrMessageBoxService::Show(const TmMessageBoxRequest& request)
{
    QString text = request.Text;
    // Trailing line breaks are dropped so the output ends with exactly one newline: "Done\r\n"
    // prints "Caption: Done".
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    std::fprintf(stderr, "%s\n", qPrintable(request.Caption + QStringLiteral(": ") + text));
    return request.DefaultButton;
}

} // namespace Corvane
