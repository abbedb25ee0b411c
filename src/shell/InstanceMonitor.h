#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;
class QWidget;

namespace Quillon::Presentation {

/**
 * @brief Keeps the program to one running copy per user and program file: the first copy listens under a
 * key; a later copy asks it to bring its window forward and then ends.
 */
class TmInstanceMonitor : public QObject
{
    Q_OBJECT

public:
    /** @param sKey the listening name; KeyFor() gives the program's own. */
    explicit TmInstanceMonitor(const QString& sKey, QObject* parent = nullptr);
    ~TmInstanceMonitor() override;

    /** @return the key of the running program: QUILLON_INSTANCE_KEY when set, else made from its path and the user. */
    [[nodiscard]] static QString KeyFor(const QString& sProgramPath);

    /**
     * @brief Asks a running copy to come forward. @return true when one answered (this copy should end);
     * false when this copy is the first, and now listens.
     */
    bool HandOverToRunningCopy();
    /** @brief The window a later copy brings forward. */
    void SetMainWindow(QWidget* aWindow) { FMainWindow = aWindow; }

private:
    void Raise();

    QString FKey;
    QLocalServer* FServer = nullptr;
    QPointer<QWidget> FMainWindow;
};

} // namespace Quillon::Presentation
