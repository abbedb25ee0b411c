#pragma once

#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace Quillon::Database {
class TmAEDB;
class TmAESeq;
class TmDataContext;
} // namespace Quillon::Database

namespace Quillon::Presentation {

/** @brief The main window: owns the data context, the sequence store and the reference database. */
class TmWin_MDI : public QMainWindow
{
    Q_OBJECT

public:
    explicit TmWin_MDI(QWidget* parent = nullptr);
    ~TmWin_MDI() override;

    [[nodiscard]] QMdiArea* MdiArea() const { return FMdiArea; }

private:
    QMdiArea* FMdiArea = nullptr;
    std::unique_ptr<Database::TmDataContext> FDataContext;
    std::unique_ptr<Database::TmAESeq> FAESeq;
    std::unique_ptr<Database::TmAEDB> FAEDB;
};

} // namespace Quillon::Presentation
