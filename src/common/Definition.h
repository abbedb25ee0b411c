#pragma once

#include <QString>

#include <stdexcept>

namespace Corvane {

/** @brief Direction of a sort by property name; `SortOrder_None` sorts ascending. */
enum class TnSortOrder { SortOrder_None, SortOrder_ASC, SortOrder_DESC };

/** @brief A context-free predicate over one list item. */
template <class T> using TmItemMatchCompare = bool (*)(const T& aItem);

/**
 * @brief The one exception type of the system: a structural error whose message is shown to the
 * user as it stands (unbalanced brackets, a number that does not convert, a file that cannot be written).
 */
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& sMessage)
        : std::runtime_error(sMessage.toStdString())
        , FMessage(sMessage)
    {
    }

    [[nodiscard]] const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

/** @brief An index outside 0 … Count−1 of a list. */
class EArgumentOutOfRange : public Exception
{
public:
    using Exception::Exception;
};

/** @brief A text that does not convert to the number asked for. */
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

/** @brief A file or folder operation the system refused; the message carries the system's text. */
class EFileError : public Exception
{
public:
    using Exception::Exception;
};

/** @brief Work the user stopped before anything was written. */
class EStopped : public Exception
{
public:
    using Exception::Exception;
};

} // namespace Corvane
