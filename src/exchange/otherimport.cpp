#include "exchange/otherimport.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QThread>
#include <optional>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "exchange/importedingredients.h"
#include "exchange/mealmaster.h"
#include "exchange/otherprograms.h"
#include "kitchen/newingredients.h"

namespace pottiva {

namespace {

const QString kOtherImportTitle = QStringLiteral("Import from another program");

// The choices of the file dialog; the format is known by the content, so
// "All files" reads any of them whatever its name.
constexpr std::string_view kOtherProgramFilter =
    "MasterCook|*.mxp;*.mx2|RecipeML|*.xml;*.recipeml|Paprika|*.paprikarecipes;*.paprikarecipe|"
    "Recipe JSON or zip|*.json;*.zip|All files (*.*)|*.*";

QWidget* OtherImportParent(AppContext& context)
{
    return context.area() != nullptr ? context.area()->window() : nullptr;
}

}  // namespace

void StartOtherProgramImport(AppContext& context)
{
    // One import at a time: a second start brings the running one forward.
    if (auto* running = context.find<gui::OtherProgramImport>()) {
        context.raise(running);
        return;
    }
    const QString file = context.desktop().openFile(OtherImportParent(context), kOtherImportTitle,
                                                    DialogFilter(kOtherProgramFilter), QString());
    if (file.isEmpty())
        return;
    context.state().otherProgramFile = fs::path(QFile::encodeName(file).toStdString());
    context.open(window::frmWhereImport);
}

void RunOtherProgramImport(AppContext& context)
{
    AppState& s = context.state();
    const fs::path file = std::exchange(s.otherProgramFile, fs::path());
    if (file.empty())
        return;
    if (auto* running = context.find<gui::OtherProgramImport>()) {
        context.raise(running);
        return;
    }
    const std::string title = s.destinationBook;
    auto destination = MealMasterDestination(context.folder(), title);
    if (!destination) {
        ShowError(context, OtherImportParent(context), destination.error(), kOtherImportTitle);
        return;
    }
    context.show<gui::OtherProgramImport>(QFile::decodeName(file.c_str()), *destination, FromFile(title));
}

namespace gui {

// Shared with the worker, which touches nothing else.
struct OtherProgramImport::Job {
    fs::path folder;
    std::string book;
    fs::path file;
    std::optional<NewIngredientCollector> newIngredients;
    // Written by the worker, read on the window's thread once it has ended.
    Result<pottiva::OtherProgramImport> result = Refused({});
};

OtherProgramImport::OtherProgramImport(AppContext& context, const QString& file, std::string bookFile,
                                       const QString& bookTitle)
    : QWidget(nullptr), m_ctx(context), m_job(std::make_shared<Job>())
{
    // No close button: the recipes go in whole or not at all.
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(kOtherImportTitle);
    setFixedSize(Px(5040), Px(1320));
    setProperty("centerAbove", 400);
    // Nothing switches the cookbook or starts another import meanwhile.
    m_menuHold = new CookbookMenuHold(m_ctx, this);
    OnActivation(this);

    m_label = new QLabel(
        QStringLiteral("Importing \u201c%1\u201d into \u201c%2\u201d...").arg(QFileInfo(file).fileName(), bookTitle),
        this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setGeometry(PxRect(120, 120, 4800, 255));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setAccessibleName(QStringLiteral("Import progress"));
    m_bar->setGeometry(PxRect(120, 600, 4800, 315));
    m_bar->setRange(0, 0);  // how long an archive takes is not known

    m_job->folder = m_ctx.folder();
    m_job->book = std::move(bookFile);
    m_job->file = fs::path(QFile::encodeName(file).toStdString());
    if (auto vocabulary = VocabularyToCheck(m_ctx))
        m_job->newIngredients.emplace(*vocabulary);
    m_thread = QThread::create([job = m_job] {
        job->result = ImportOtherProgramFile(job->folder, job->book, job->file,
                                             job->newIngredients ? &*job->newIngredients : nullptr);
    });
    connect(m_thread, &QThread::finished, this, &OtherProgramImport::finished, Qt::QueuedConnection);
    m_thread->start();
}

OtherProgramImport::~OtherProgramImport()
{
    if (m_thread != nullptr) {
        disconnect(m_thread, nullptr, this, nullptr);
        m_thread->wait();
        delete m_thread;
    }
}

void OtherProgramImport::finished()
{
    if (m_thread == nullptr)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_bar->setRange(0, 1);
    m_bar->setValue(1);
    Desktop& d = m_ctx.desktop();
    const auto& result = m_job->result;
    const bool imported = result && result->imported > 0;
    if (!result) {
        // A file no reader knows, or one past the caps, is said plainly; a
        // file or cookbook that cannot be read or written is an error.
        const bool refused = result.error().code == ErrorCode::Refused;
        d.message(this, FromMessage(result.error().message), kOtherImportTitle,
                  refused ? Desktop::Icon::None : Desktop::Icon::Exclamation, !refused);
    } else {
        d.message(this, FromMessage(result->message), kOtherImportTitle, Desktop::Icon::Information);
    }
    m_menuHold->release();
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
    // An open recipe list shows the cookbook as it was: it is built anew.
    if (imported && m_ctx.window(window::recept.text()) != nullptr) {
        m_ctx.close(window::recept);
        m_ctx.open(window::recept);
    }
    if (imported && m_job->newIngredients)
        OfferNewIngredients(m_ctx, m_job->newIngredients->take());
}

void OtherProgramImport::closeEvent(QCloseEvent* event)
{
    if (working()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace gui
}  // namespace pottiva
