#pragma once

#include <QString>

#include <initializer_list>
#include <memory>

namespace Corvane {

/** @brief The buttons of the common message box. */
enum class TmMsgDlgBtn { mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbYes, mbNo };

/** @brief A set of buttons. */
class TmMsgDlgButtons
{
public:
    TmMsgDlgButtons() = default;
    TmMsgDlgButtons(std::initializer_list<TmMsgDlgBtn> buttons)
    {
        for (const TmMsgDlgBtn b : buttons)
            FBits |= Bit(b);
    }
    [[nodiscard]] bool Contains(TmMsgDlgBtn b) const { return (FBits & Bit(b)) != 0; }
    [[nodiscard]] bool IsEmpty() const { return FBits == 0; }
    bool operator==(const TmMsgDlgButtons&) const = default;

private:
    static unsigned Bit(TmMsgDlgBtn b) { return 1U << static_cast<unsigned>(b); }
    unsigned FBits = 0;
};

/** @brief The kind of box, which decides its icon. */
enum class TmMsgDlgType { mtInformation, mtWarning, mtConfirmation, mtError, mtCustom };

/** @brief One box as it is asked for. */
struct TmMessageBoxRequest
{
    QString Caption;
    QString Text;
    TmMsgDlgType Type = TmMsgDlgType::mtInformation;
    TmMsgDlgButtons Buttons;
    TmMsgDlgBtn DefaultButton = TmMsgDlgBtn::mbOK;
};

/** @brief Who shows boxes: the desktop program, the command line or a test. */
class IMessageBoxService
{
public:
    virtual ~IMessageBoxService() = default;
    /** @return the button the user pressed. */
    virtual TmMsgDlgBtn Show(const TmMessageBoxRequest& request) = 0;
};

/**
 * @brief The common modal message box. Logic calls it; the installed service shows the box.
 * Without an installed service the box goes to standard error and is answered with its default button.
 */
class MessageBox
{
public:
    MessageBox() = delete;

    static TmMsgDlgBtn Show(const QString& sCaption, const QString& sText, TmMsgDlgType nType,
        TmMsgDlgButtons buttons = { TmMsgDlgBtn::mbOK }, TmMsgDlgBtn defaultButton = TmMsgDlgBtn::mbOK);
    static TmMsgDlgBtn Information(const QString& sText);
    static TmMsgDlgBtn Warning(const QString& sText);
    static TmMsgDlgBtn Error(const QString& sText);

    /** @brief Installs a service. @return the previous one, so a caller can put it back. */
    static std::unique_ptr<IMessageBoxService> SetService(std::unique_ptr<IMessageBoxService> service);
};

/** @brief Writes each box to standard error as "Caption: text" and answers the default button. */
class TmStdErrMessageBoxService : public IMessageBoxService
{
public:
    TmMsgDlgBtn Show(const TmMessageBoxRequest& request) override;
};

} // namespace Corvane
