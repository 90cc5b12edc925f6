#include "exchange/mealmasterimport.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "exchange/importedingredients.h"

namespace pottiva {

namespace {

// One step imports at most this many recipes (and reads at most about a
// megabyte), so the window answers between steps.
constexpr std::size_t kRecipesPerStep = 100;
constexpr int kBarSteps = 1000;

QString CountText(std::size_t recipes)
{
    return QStringLiteral("%1 recipes imported").arg(recipes);
}

}  // namespace

void StartMealMasterImport(AppContext& context)
{
    // One import at a time: a second start brings the running one forward.
    if (auto* running = context.find<gui::MealMasterImport>()) {
        context.raise(running);
        return;
    }
    Desktop& d = context.desktop();
    QWidget* parent = context.area() != nullptr ? context.area()->window() : nullptr;
    const QString file =
        d.openFile(parent, FromMessage(kMealMasterDialogTitle), DialogFilter(kMealMasterDialogFilter), QString());
    if (file.isEmpty())
        return;
    const std::string title = context.state().destinationBook;
    auto destination = MealMasterDestination(context.folder(), title);
    if (!destination) {
        ShowError(context, parent, destination.error(), FromMessage(kMealMasterErrorTitle));
        return;
    }
    auto job = std::make_unique<MealMasterImport>(context.folder(), *destination);
    if (auto opened = job->open(fs::path(QFile::encodeName(file).toStdString())); !opened) {
        // "Sorry, not a Meal Master document!" is a plain message; a file
        // or book that cannot be used is an error.
        const bool refused = opened.error().code == ErrorCode::Refused;
        d.message(parent, FromMessage(opened.error().message), FromMessage(kMealMasterErrorTitle),
                  refused ? Desktop::Icon::None : Desktop::Icon::Exclamation, !refused);
        return;
    }
    if (auto vocabulary = VocabularyToCheck(context))
        job->collectNewIngredients(*vocabulary);
    context.show<gui::MealMasterImport>(std::move(job), FromFile(title));
}

namespace gui {

MealMasterImport::MealMasterImport(AppContext& context, std::unique_ptr<pottiva::MealMasterImport> job,
                                   const QString& bookTitle)
    : QWidget(nullptr), m_ctx(context), m_job(std::move(job))
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Import from Meal Master"));
    setFixedSize(Px(5040), Px(1860));
    setProperty("centerAbove", 400);
    // Nothing switches or imports into a cookbook while this one is written.
    m_menuHold = new CookbookMenuHold(m_ctx, this);
    OnActivation(this);

    m_book = new QLabel(QStringLiteral("Importing recipes into \u201c%1\u201d...").arg(bookTitle), this);
    m_book->setObjectName(QStringLiteral("Label1"));
    m_book->setTextFormat(Qt::PlainText);
    m_book->setGeometry(PxRect(120, 120, 4800, 255));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setAccessibleName(QStringLiteral("Import progress"));
    m_bar->setGeometry(PxRect(120, 480, 4800, 315));
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_count = new QLabel(CountText(0), this);
    m_count->setObjectName(QStringLiteral("Label2"));
    m_count->setGeometry(PxRect(120, 960, 3240, 255));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1"));
    m_cancel->setGeometry(PxRect(3705, 1320, 1215, 375));
    connect(m_cancel, &QPushButton::clicked, this, &MealMasterImport::cancel);
    UseDialogKeys(this, m_cancel);

    m_steps = new QTimer(this);
    m_steps->setObjectName(QStringLiteral("Timer1"));
    m_steps->setInterval(0);
    connect(m_steps, &QTimer::timeout, this, &MealMasterImport::tick);
    m_steps->start();
    m_cancel->setFocus();
}

MealMasterImport::~MealMasterImport() = default;

void MealMasterImport::tick()
{
    const MealMasterProgress p = m_job->step(kRecipesPerStep);
    showProgress(p);
    if (p.done)
        end(false);
}

void MealMasterImport::showProgress(const MealMasterProgress& progress)
{
    if (progress.bytesTotal == 0) {
        // A file of unknown size: the bar only shows that work goes on.
        m_bar->setRange(0, progress.done ? kBarSteps : 0);
        if (progress.done)
            m_bar->setValue(kBarSteps);
    } else {
        const auto read = std::min(progress.bytesRead, progress.bytesTotal);
        m_bar->setValue(static_cast<int>(read * kBarSteps / progress.bytesTotal));
    }
    m_count->setText(CountText(progress.recipes));
}

void MealMasterImport::cancel()
{
    if (m_finished)
        return;
    m_job->cancel();
    end(false);
}

void MealMasterImport::end(bool closing)
{
    if (m_finished)
        return;
    m_finished = true;
    m_steps->stop();
    MealMasterReport report = m_job->finish();
    m_count->setText(CountText(report.imported));
    m_cancel->setEnabled(false);
    m_menuHold->release();
    const bool bad = report.stoppedShort();
    m_ctx.desktop().message(this, FromMessage(report.message), FromMessage(report.title),
                            bad ? Desktop::Icon::Exclamation : Desktop::Icon::Information, bad);
    if (!closing) {
        if (QMdiSubWindow* frame = FrameOf(this))
            frame->close();
        else
            close();
    }
    // An open recipe list shows the cookbook as it was: it is built anew.
    // Not while the window closes, which may be the whole program closing.
    if (!closing && report.imported > 0 && m_ctx.window(window::recept.text()) != nullptr) {
        m_ctx.close(window::recept);
        m_ctx.open(window::recept);
    }
    if (!closing)
        OfferNewIngredients(m_ctx, std::move(report.newIngredients));
}

void MealMasterImport::closeEvent(QCloseEvent* event)
{
    // Closing the window mid-way is cancelling.
    if (!m_finished) {
        m_job->cancel();
        end(true);
    }
    QWidget::closeEvent(event);
}

}  // namespace gui
}  // namespace pottiva
