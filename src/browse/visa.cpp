#include "browse/visa.h"
#include "app/controls.h"
#include "browse/visabild.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QToolButton>

#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "browse/booksort.h"
#include "browse/deleterecipe.h"
#include "browse/pictures.h"
#include "browse/scalebar.h"
#include "data/catalogue.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"

namespace pottiva {

namespace {

struct ToolSpec {
    const char* caption;
    const char* picture;
    void (Visa::*action)();
};

const ToolSpec kTools[] = {
    {"Print", "tb_print.gif", &Visa::print},
    {"Edit", "tb_edit.gif", &Visa::editRecipe},
    {"Search", "tb_search.gif", &Visa::search},
    {"Picture", "tb_picture.gif", &Visa::showPicture},
    {"Delete", "tb_delete.gif", &Visa::deleteRecipe},
    {"Upload", "tb_upload.gif", &Visa::upload},
    {"HTML", "tb_html.gif", &Visa::saveHtml},
    {"Nutrition", "tb_nutrition.gif", &Visa::nutrition},
    {"Meal-Master", "tb_mealmaster.gif", &Visa::saveMealMaster},
};

// The cookbook an opener named for the recipe to show, or the open one.
const std::string& BookToShow(const AppState& s)
{
    return s.recipeToShow.book.empty() ? s.currentFile : s.recipeToShow.book;
}

QString Lines(const std::vector<std::string>& lines)
{
    // Every line followed by a line break, the last one too.
    QString text;
    for (const std::string& l : lines)
        text += FromFile(l) + QLatin1Char('\n');
    return text;
}

}  // namespace

Visa::Visa(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Read recipe"));
    setProperty("centerAbove", 400);
    m_menuHold = new CookbookMenuHold(m_ctx, this, true);
    m_file = BookToShow(m_ctx.state());
    m_occurrence = m_ctx.state().recipeToShow.occurrence;
    buildControls();
    OnActivation(this);
    // Back at the view after the cookbook changed elsewhere: the page shows
    // the record as it stands now, or says that it has gone.
    OnReturn(this, [this] { stillShown(); });
    connect(&m_ctx, &AppContext::recipeDeleted, this, &Visa::recipeDeleted);
    ShowRecipe();
}

Visa* Visa::open(AppContext& context)
{
    AppState& s = context.state();
    const std::string name = s.recipeToShow.name;
    const std::string book = BookToShow(s);
    auto found = FindRecipe(context.folder(), book, name, s.recipeToShow.occurrence);
    Visa* view = nullptr;
    if (!found || !found->has_value()) {
        // Deleted or renamed since the opener listed it: said, never shown
        // as an empty page.
        QMdiSubWindow* active = context.area() != nullptr ? context.area()->activeSubWindow() : nullptr;
        QWidget* parent = active != nullptr ? active->widget() : nullptr;
        if (!found)
            ShowError(context, parent, found.error());
        else
            ReportRecipeGone(context, parent, name, book);
    } else if ((view = context.find<Visa>()) != nullptr) {
        context.show<Visa>();
        view->m_file = book;
        view->m_occurrence = s.recipeToShow.occurrence;
        view->ShowRecipe();
    } else {
        view = context.show<Visa>();
    }
    // The cookbook and the record named by the opener hold for this
    // opening only.
    s.recipeToShow.book.clear();
    s.recipeToShow.occurrence = 0;
    if (view != nullptr)
        view->setWindowTitle(QStringLiteral("Read recipe: ") + FromFile(name));
    return view;
}

void Visa::buildControls()
{
    m_book = new QLabel(this);
    m_book->setObjectName(QStringLiteral("Picture1"));
    m_book->setAccessibleName(QStringLiteral("Recipe"));
    QPixmap book = ProgramPicture(m_ctx, QStringLiteral("boken.gif"));
    if (book.isNull()) {
        book = QPixmap(Px(8700), Px(5100));
        book.fill(QColor(0xf4, 0xec, 0xdc));
    }
    m_book->setPixmap(book);
    const RecipeViewGeometry g = LayOutRecipeView(Tw(book.width()), Tw(book.height()));
    m_size = QSize(Px(g.windowWidth), Px(g.windowHeight));
    setFixedSize(m_size);
    m_book->setGeometry(Px(g.picture.left), Px(g.picture.top), book.width(), book.height());

    m_name = new QLabel(m_book);
    m_name->setObjectName(QStringLiteral("Label1"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setGeometry(PxRect(300, 360, 3555, 735));
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setWordWrap(true);
    m_name->setFont(NamedFont("Arial", 12, true, true));
    QPalette red = m_name->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_name->setPalette(red);

    m_servings = new QLabel(m_book);
    m_servings->setObjectName(QStringLiteral("Label2"));
    m_servings->setTextFormat(Qt::PlainText);
    m_servings->setGeometry(PxRect(240, 1140, 3615, 285));
    m_servings->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_time = new QLabel(m_book);
    m_time->setObjectName(QStringLiteral("Label3"));
    m_time->setTextFormat(Qt::PlainText);
    m_time->setGeometry(PxRect(240, 1500, 3615, 285));
    m_time->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_panel = new QWidget(m_book);
    m_panel->setObjectName(QStringLiteral("Picture3"));
    m_panel->setAutoFillBackground(true);
    QPalette white = m_panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(white);
    m_panel->setGeometry(PxRect(420, 1800, 3255, 2835));
    m_ingredients = new QLabel(m_panel);
    m_ingredients->setObjectName(QStringLiteral("text1"));
    m_ingredients->setTextFormat(Qt::PlainText);
    m_ingredients->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ingredients->setWordWrap(true);
    m_ingredients->setFont(NamedFont("Times New Roman", 12, true));

    m_scroll = new QScrollBar(Qt::Vertical, m_book);
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    m_scroll->setAccessibleName(QStringLiteral("Scroll the ingredients"));
    m_scroll->setFocusPolicy(Qt::StrongFocus);  // the arrow keys scroll the ingredients
    // Along the whole right edge of the panel, inside the box it scrolls
    // rather than beside it on the page: a bar as high as the list it
    // scrolls, which the ingredients keep clear of.
    m_scroll->setGeometry(PxRect(420 + 3255 - 195, 1800, 195, 2835));
    m_scroll->setRange(0, 1000);
    m_scroll->setSingleStep(2);
    m_scroll->setPageStep(5);
    m_ingredients->setGeometry(0, 0, ingredientWidth(), kIngredientLabelStartPx);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_ingredients->hide();
        m_ingredients->move(0, IngredientTopPx(value));
        m_ingredients->show();
    });

    m_method = new QPlainTextEdit(m_book);
    m_method->setObjectName(QStringLiteral("Text2"));
    m_method->setAccessibleName(QStringLiteral("Method"));
    m_method->setGeometry(PxRect(4740, 360, 3495, 4155));
    m_method->setFrameShape(QFrame::NoFrame);
    m_method->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_method->viewport()->setCursor(Qt::ArrowCursor);
    // Tab moves on, as everywhere else in the window; it never types.
    m_method->setTabChangesFocus(true);
    QPalette base = m_method->palette();
    base.setColor(QPalette::Base, Qt::white);
    m_method->setPalette(base);

    m_back = new QPushButton(QStringLiteral("<"), m_book);
    m_back->setAccessibleName(QStringLiteral("Previous recipe"));
    m_back->setObjectName(QStringLiteral("Command8"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setGeometry(PxRect(120, 4620, 495, 375));
    connect(m_back, &QPushButton::clicked, this, &Visa::back);
    m_forward = new QPushButton(QStringLiteral(">"), m_book);
    m_forward->setAccessibleName(QStringLiteral("Next recipe"));
    m_forward->setObjectName(QStringLiteral("Command7"));
    m_forward->setToolTip(QStringLiteral("Forward"));
    m_forward->setGeometry(PxRect(8070, 4620, 495, 375));
    connect(m_forward, &QPushButton::clicked, this, &Visa::forward);

    m_zoomIn = new QPushButton(QStringLiteral("+"), this);
    m_zoomIn->setAccessibleName(QStringLiteral("Larger recipe text"));
    m_zoomIn->setObjectName(QStringLiteral("Command9"));
    m_zoomIn->setToolTip(QStringLiteral("Zoom in"));
    m_zoomIn->setFont(NamedFont("Courier New", 9.75, true));
    // As high as the step to "-", which it would otherwise cover.
    m_zoomIn->setGeometry(PxRect(60, 720, 375, 360));
    connect(m_zoomIn, &QPushButton::clicked, this, &Visa::zoomIn);
    m_zoomOut = new QPushButton(QStringLiteral("-"), this);
    m_zoomOut->setAccessibleName(QStringLiteral("Normal recipe text"));
    m_zoomOut->setObjectName(QStringLiteral("Command10"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom out"));
    m_zoomOut->setFont(NamedFont("Courier New", 9.75, true));
    m_zoomOut->setGeometry(PxRect(60, 1080, 375, 360));
    connect(m_zoomOut, &QPushButton::clicked, this, &Visa::zoomOut);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    // The strip fits between the window's top and the book picture.
    m_toolbar->setStyleSheet(QStringLiteral(
        "QToolBar { border: 0px; padding: 0px; spacing: 2px; } QToolButton { padding: 0px 1px; margin: 0px; font-size: 7.5pt; }"));
    m_toolbar->setMovable(false);
    int index = 1;
    for (const ToolSpec& t : kTools) {
        QAction* a = m_toolbar->addAction(QIcon(ProgramPicture(m_ctx, QString::fromLatin1(t.picture))),
                                          QString::fromLatin1(t.caption));
        a->setObjectName(QStringLiteral("Toolbar1(%1)").arg(index));
        if (QWidget* button = m_toolbar->widgetForAction(a)) {
            button->setObjectName(QStringLiteral("Toolbar1(%1)").arg(index));
            button->setFocusPolicy(Qt::StrongFocus);
        }
        connect(a, &QAction::triggered, this, t.action);
        ++index;
    }
    m_toolbar->setMaximumHeight(m_book->y() - Px(30));
    m_toolbar->adjustSize();
    m_toolbar->move(PxPoint(2160, 30));

    // Under the book, on the window: the book's pages keep their texts.
    m_scale = new ScaleBar(this);
    m_scale->setGeometry(m_book->x(), m_book->geometry().bottom() + 4, m_book->width(),
                         std::min(Px(375), height() - m_book->geometry().bottom() - 4));
    connect(m_scale, &ScaleBar::changed, this, &Visa::fillPage);
    connect(m_scale, &ScaleBar::saveAsNewRequested, this, &Visa::saveAsNew);

    applyZoom();
}

void Visa::ShowRecipe()
{
    showRecord(m_ctx.state().recipeToShow.name);
}

bool Visa::showRecord(const std::string& name, int position, bool anew)
{
    // Looked at before it is read: a change while it is read shows next time.
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), m_file));
    fillNames(name, position);
    // The names tell where the record starts, as long as the cookbook is the
    // one they were read from; otherwise it is looked up by its name.
    std::optional<Recipe> atPlace;
    if (m_selected >= 0) {
        const std::size_t r = m_sorted->sorted[static_cast<std::size_t>(m_selected)];
        auto read = ReadRecipeAt(m_ctx.folder(), m_file, m_sorted->stamp, m_sorted->nameOffsets[r], name);
        if (read && read->has_value())
            atPlace = std::move(**read);
    }
    auto recipe =
        atPlace ? Result<Recipe>(std::move(*atPlace)) : ReadRecipe(m_ctx.folder(), m_file, name, m_occurrence);
    if (!recipe) {
        // The view never shows an empty page for a recipe that is not
        // there: it says so and goes.
        const QString text = recipe.error().code == ErrorCode::NotFound ? RecipeGoneText(name, m_file)
                                                                        : FromMessage(recipe.error().message);
        m_shown.clear();
        ReportWhenShown(m_ctx, this, text, QStringLiteral("Error"), true);
        return false;
    }

    m_ingredients->hide();
    m_method->clear();
    m_zoom.ingredientHeightPx = kIngredientLabelStartPx;
    m_ingredients->setGeometry(0, 0, ingredientWidth(), kIngredientLabelStartPx);
    m_scroll->setValue(0);

    m_shown = recipe->name;
    // Another recipe is shown for its own servings and as written; the same
    // one read again keeps the servings and measures chosen for it.
    if (anew || recipe->servings != m_record.servings)
        m_scale->reset(*recipe);
    m_record = std::move(*recipe);
    m_methodShown.clear();
    m_zoom.ingredientHeightPx = IngredientLabelHeightPx(m_record.ingredients.size());
    m_ingredients->resize(ingredientWidth(), m_zoom.ingredientHeightPx);
    fillPage();

    m_ingredients->show();
    m_method->show();
    // The caption names the recipe the page shows, also after a step.
    setWindowTitle(QStringLiteral("Read recipe: ") + FromFile(m_record.name));
    return true;
}

void Visa::fillPage()
{
    kitchen::RewriteReport report;
    const Recipe shown = ShownAs(m_record, shownRewrite(), &report);
    m_name->setText(FromFile(shown.name));
    m_servings->setText(QStringLiteral("(Serves ") + FromFile(shown.servings) + QLatin1Char(')'));
    m_time->setText(QStringLiteral("Time to cook: ") + FromFile(shown.time) + QStringLiteral(" min"));
    m_ingredients->setText(Lines(shown.ingredients));
    // What the user typed into the method stays until the method itself
    // reads otherwise.
    const QString method = Lines(shown.method);
    if (method != m_methodShown)
        m_method->setPlainText(method);
    m_methodShown = method;
    m_scale->showUnusable(report.unusable);
}

std::optional<kitchen::RecipeRewrite> Visa::shownRewrite() const
{
    return m_scale->rewrite(m_ctx.folder());
}

int Visa::ingredientWidth() const
{
    return m_panel->width() - m_scroll->width();
}

void Visa::fillNames(const std::string& name, int position)
{
    // The names are read and sorted again only when the cookbook changed;
    // a step through an unchanged book keeps its place among them, which is
    // what takes it past every record of a name held more than once.
    const std::shared_ptr<const SortedBook> before = m_sorted;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto book = SortedCookbook(m_ctx.folder(), m_file);
    QGuiApplication::restoreOverrideCursor();
    m_sorted = book ? *book : nullptr;
    const bool same = m_sorted != nullptr && m_sorted == before;
    if (same && position >= 0 && static_cast<std::size_t>(position) < m_sorted->sorted.size())
        m_selected = position;
    else
        m_selected = m_sorted != nullptr ? m_sorted->position(name, m_occurrence) : -1;
}

QStringList Visa::names() const
{
    QStringList out;
    if (m_sorted != nullptr) {
        for (std::size_t r : m_sorted->sorted)
            out << FromFile(m_sorted->names[r]);
    }
    return out;
}

bool Visa::stillShown()
{
    if (m_shown.empty())
        return false;
    if (!m_watch.changed())
        return true;
    return showRecord(m_shown, -1, false);
}

void Visa::step(int direction)
{
    // The steps run through the cookbook as it stands now.
    if (m_watch.changed())
        fillNames(m_shown);
    const int count = m_sorted != nullptr ? static_cast<int>(m_sorted->sorted.size()) : 0;
    if (count == 0)
        return;
    int index = -1;
    if (m_selected >= 0) {
        index = direction > 0 ? NextName(m_selected, count) : PreviousName(m_selected, count);
    } else {
        // The shown recipe has gone: on to the names on either side of
        // where it stood.
        const BookCollation order;
        const QString shown = FromFile(m_shown);
        int at = 0;
        while (at < count
               && order.collator().compare(FromFile(m_sorted->names[m_sorted->sorted[static_cast<std::size_t>(at)]]),
                                           shown)
                      <= 0)
            ++at;
        index = direction > 0 ? (at < count ? at : 0) : (at > 0 ? at - 1 : count - 1);
    }
    const std::size_t r = m_sorted->sorted[static_cast<std::size_t>(index)];
    m_ctx.state().recipeToShow.name = m_sorted->names[r];
    m_occurrence = m_sorted->occurrences[r];
    showRecord(m_ctx.state().recipeToShow.name, index);
}

void Visa::forward()
{
    step(1);
}

void Visa::back()
{
    step(-1);
}

void Visa::recipeDeleted(const std::string& bookFile, const std::string& name, std::size_t occurrence)
{
    if (bookFile != m_file || name != m_shown)
        return;
    if (occurrence < m_occurrence) {
        // A record of the same name above the shown one: this one moved up.
        --m_occurrence;
    } else if (occurrence == m_occurrence) {
        m_shown.clear();
        closeWindow();
    }
}

void Visa::zoomIn()
{
    m_zoom = ZoomIn(m_zoom);
    applyZoom();
}

void Visa::zoomOut()
{
    m_zoom = ZoomOut(m_zoom);
    applyZoom();
}

void Visa::applyZoom()
{
    m_ingredients->resize(ingredientWidth(), m_zoom.ingredientHeightPx);
    QFont f = m_ingredients->font();
    f.setPointSizeF(m_zoom.ingredientPoints);
    m_ingredients->setFont(f);
    QFont g = NamedFont("Times New Roman", m_zoom.methodPoints);
    m_method->setFont(g);
}

void Visa::print()
{
    if (!stillShown())
        return;
    // The print window prints this recipe from this cookbook, whatever the
    // view or the open cookbook show by the time it prints.
    m_ctx.state().recipeToPrint = shownRecipe();
    m_ctx.state().recipeToPrintAs = shownRewrite();
    m_ctx.open(window::SkrivUt);
}

void Visa::editRecipe()
{
    if (!stillShown())
        return;
    m_ctx.state().recipeToEdit = shownRecipe();
    // The edit window closes this view as it loads; the list would show
    // the old name, so it goes too.
    if (m_ctx.open(window::RedigeraRecept))
        m_ctx.close(window::recept);
}

void Visa::search()
{
    if (m_ctx.open(window::Sok))
        closeWindow();
}

void Visa::showPicture()
{
    Desktop& d = m_ctx.desktop();
    if (!stillShown())
        return;
    auto found = FindPictureFile(m_ctx.folder(), m_shown);
    if (!found) {
        d.message(this, FromMessage(found.error().message), QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
        return;
    }
    if (!found->has_value()) {
        d.message(this, QStringLiteral("Sorry, no picture available"), QStringLiteral("Error"),
                  Desktop::Icon::Exclamation, true);
        return;
    }
    const QString file = QString::fromStdString((*found)->string());
    if (!QFileInfo(file).isFile()) {
        d.message(this,
                  QStringLiteral("The picture of this recipe cannot be shown: the file \"%1\" is not there.")
                      .arg(QDir::toNativeSeparators(file)),
                  QStringLiteral("Picture"), Desktop::Icon::Exclamation, true);
        return;
    }
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        d.message(this,
                  QStringLiteral("The picture of this recipe cannot be shown: the file \"%1\" is not a picture "
                                 "that Pottiva can read (%2).")
                      .arg(QDir::toNativeSeparators(file), reader.errorString()),
                  QStringLiteral("Picture"), Desktop::Icon::Exclamation, true);
        return;
    }
    const QPixmap picture = QPixmap::fromImage(image);
    if (auto* open = m_ctx.find<visabild>())
        open->showPicture(picture);
    m_ctx.show<visabild>(picture);
}

void Visa::deleteRecipe()
{
    if (!stillShown())
        return;
    // The recipe list opens if it is not open, and leaves a gap where the
    // name stood.
    if (m_ctx.window(window::recept.text()) == nullptr)
        m_ctx.open(window::recept);
    ConfirmAndDeleteRecipe(m_ctx, this, m_file, m_shown, m_occurrence);
    closeWindow();
}

void Visa::upload()
{
    if (!stillShown())
        return;
    m_ctx.state().recipeToSend = shownRecipe();
    m_ctx.open(window::frmUpload);
}

void Visa::saveHtml()
{
    if (!stillShown())
        return;
    m_ctx.open(window::HtmlExport);
}

void Visa::saveMealMaster()
{
    if (!stillShown())
        return;
    m_ctx.state().recipesToExport = {shownRecipe()};
    m_ctx.open(window::MealMasterExport);
}

void Visa::saveAsNew()
{
    if (!stillShown())
        return;
    const auto how = shownRewrite();
    if (!how)
        return;
    Desktop& d = m_ctx.desktop();
    const auto refuse = [&](const QString& text) {
        d.message(this, text, QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
    };
    Recipe record = ShownAs(m_record, how);
    // Asked again until the name is one the cookbook does not hold, or the
    // user cancels: the new recipe never takes an existing one's name.
    QString name = m_scale->suggestedName(FromFile(m_record.name));
    for (;;) {
        const auto typed =
            d.inputBox(this, QStringLiteral("The new recipe's name:"), QStringLiteral("Save as new recipe"), name);
        if (!typed)
            return;
        name = typed->trimmed();
        if (name.isEmpty()) {
            d.message(this, QStringLiteral("You must enter a name for the recipe!"), QString());
            continue;
        }
        auto bytes = edit::FieldBytes(name, QStringLiteral("Recipe's name"));
        if (!bytes) {
            refuse(FromMessage(bytes.error().message));
            continue;
        }
        auto same = FindRecipe(m_ctx.folder(), m_file, *bytes);
        if (!same) {
            ShowError(m_ctx, this, same.error());
            return;
        }
        if (same->has_value()) {
            refuse(QStringLiteral("A recipe named \"%1\" already exists. Choose another name for the new recipe.")
                       .arg(name));
            continue;
        }
        record.name = std::move(*bytes);
        break;
    }
    if (auto there = CheckBookStillThere(m_ctx.folder(), m_file); !there)
        return ShowError(m_ctx, this, there.error());
    if (auto fits = CheckRecipe(record); !fits)
        return refuse(FromMessage(fits.error().message));
    if (auto appended = AppendRecipe(m_ctx.folder(), m_file, record); !appended)
        ShowError(m_ctx, this, appended.error());
}

void Visa::nutrition()
{
    if (!stillShown())
        return;
    m_ctx.state().recipeForNutrition = shownRecipe();
    // The servings as the page shows them: "(Serves n)".
    QString servings = m_servings->text();
    servings.remove(QStringLiteral("(Serves ")).chop(1);
    auto bytes = ToFile(servings);
    m_ctx.state().servingsForNutrition = bytes ? *bytes : std::string();
    m_ctx.open(window::RecipeNutrition);
}

RecipeRef Visa::shownRecipe() const
{
    return RecipeRef{m_file, m_shown, m_occurrence};
}

Visa::Shown Visa::shownTexts() const
{
    return Shown{m_name->text(), m_servings->text(), m_time->text(), m_ingredients->text(), m_method->toPlainText()};
}

void Visa::closeWindow()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

void Visa::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_closed) {
        m_closed = true;
        m_menuHold->release();
    }
}

}  // namespace pottiva
