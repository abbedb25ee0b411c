#include "Win_MDI.h"

#include "MessageBox.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"

#include <QMdiArea>
#include <QStatusBar>

namespace Quillon::Presentation {

TmWin_MDI::TmWin_MDI(QWidget* parent)
    : QMainWindow(parent)
    , FMdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("TmWin_MDI"));
    setWindowTitle(QStringLiteral("Corvane :: Quillon"));
    setCentralWidget(FMdiArea);
    statusBar();

    FDataContext = std::make_unique<Database::TmDataContext>();
    FAESeq = std::make_unique<Database::TmAESeq>();
    FAEDB = std::make_unique<Database::TmAEDB>();
    if (!FAEDB->OpenError().isEmpty())
        Corvane::MessageBox::Error(FAEDB->OpenError());
    resize(1024, 700);
}

TmWin_MDI::~TmWin_MDI()
{
    // The stores go in this order: sequence store, reference database (it writes changed tables), data context.
    FAESeq.reset();
    FAEDB.reset();
    FDataContext.reset();
}

} // namespace Quillon::Presentation
