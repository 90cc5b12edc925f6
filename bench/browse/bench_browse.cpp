// The recipe list and the recipe view on cookbooks of each size (see
// BenchSizes), beside the work no list can do without: reading the names and
// sorting them by their bytes. Compare within one run and one size:
// OpenList/N (a cookbook not read before) against 100 ms and NamesAndByteSort/N,
// OpenListAgain/N (the same cookbook, unchanged) and ScrollStep/N, LetterJump/N
// and ViewStep/N against one frame at 60 Hz (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/appcontext.h"
#include "app/qtext.h"
#include "browse/booksort.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "generate.h"

namespace {

namespace fs = std::filesystem;
using namespace pottiva;

// Questions answer No; nothing is shown.
class QuietDesktop final : public Desktop {
public:
    void message(QWidget*, const QString&, const QString&, Icon, bool) override { }
    bool question(QWidget*, const QString&, const QString&, Icon) override { return false; }
    SaveAnswer askToSave(QWidget*, const QString&, const QString&) override { return SaveAnswer::Cancel; }
    bool boxUp() const override { return false; }
    void closeBoxes() override { }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    PrintChoice printerDialog(QWidget*, QPrinter*) override { return PrintChoice::Cancel; }
    bool printPreview(QWidget*, QPrinter*, const std::function<void(QPrinter*)>&) override { return false; }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void beep() override { }
    bool openUrl(const QUrl&) override { return true; }
    bool startEditor(const QString&, const QString&, QString*) override { return false; }
};

// A program folder with the pictures of the build and one cookbook of n recipes.
struct Folder {
    fs::path path;
    std::string file;

    explicit Folder(std::size_t recipes)
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const QString& name : bin.entryList({QStringLiteral("*.gif")}, QDir::Files))
            QFile::copy(bin.filePath(name), QString::fromStdString((path / name.toStdString()).string()));
        file = "BOOK" + std::to_string(recipes) + ".TXT";
        std::ofstream f(path / file, std::ios::binary);
        const std::string bytes = bench::GenerateCookbook(recipes);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~Folder() { fs::remove_all(path); }
};

Folder& FolderOf(std::size_t recipes)
{
    static std::map<std::size_t, std::unique_ptr<Folder>> folders;
    auto& f = folders[recipes];
    if (!f)
        f = std::make_unique<Folder>(recipes);
    return *f;
}

// The frame area and the shared values, as the main frame hands them over.
struct Frame {
    QuietDesktop desktop;
    QMdiArea area;
    std::unique_ptr<AppContext> ctx;

    explicit Frame(const Folder& folder)
    {
        AppState s;
        s.folder = folder.path;
        s.currentFile = folder.file;
        area.resize(1280, 900);
        area.show();
        ctx = std::make_unique<AppContext>(s, desktop, &area);
    }
    ~Frame() { area.closeAllSubWindows(); }
};

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A new time of its last change: the cookbook counts as changed and is read
// again, as after a save by another program.
void Touch(const Folder& f)
{
    static int seconds = 0;
    const fs::path path = f.path / f.file;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(++seconds));
}

// What any list of the names must do: read them and put them in the
// book's order with its headings.
void NamesAndSort(benchmark::State& state)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto names = ReadRecipeNames(f.path, f.file);
        auto order = BookCollation().sortBook(*names);
        benchmark::DoNotOptimize(order);
    }
}

// The same names sorted by their bytes: the least any sorted list costs.
void NamesAndByteSort(benchmark::State& state)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto names = ReadRecipeNames(f.path, f.file);
        std::sort(names->begin(), names->end());
        benchmark::DoNotOptimize(names);
    }
}

// Opening the list window until it has been drawn once, on a cookbook
// changed since it was last read, or (`again`) on one read before.
void OpenListOn(benchmark::State& state, bool again)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    Frame frame(f);
    if (again)
        benchmark::DoNotOptimize(SortedCookbook(f.path, f.file));
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            Touch(f);
            state.ResumeTiming();
        }
        recept* list = frame.ctx->show<recept>();
        FrameOf(list)->repaint();
        state.PauseTiming();
        if (list->recipeLabelCount() != state.range(0))
            state.SkipWithError("wrong count");
        frame.ctx->close(QStringLiteral("recept"));
        Settle();
        state.ResumeTiming();
    }
}

void OpenList(benchmark::State& state)
{
    OpenListOn(state, false);
}

void OpenListAgain(benchmark::State& state)
{
    OpenListOn(state, true);
}

// One step of ">" and the window drawn again.
void ScrollStep(benchmark::State& state)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    Frame frame(f);
    recept* list = frame.ctx->show<recept>();
    Settle();
    for (auto _ : state) {
        if (!list->scrollRight()) {
            state.PauseTiming();
            list->turnToLetter(0);
            state.ResumeTiming();
        }
        FrameOf(list)->repaint();
    }
}

// A letter button far into the book, and the window drawn again.
void LetterJump(benchmark::State& state)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    Frame frame(f);
    recept* list = frame.ctx->show<recept>();
    Settle();
    int letter = 0;
    for (auto _ : state) {
        letter = letter == 0 ? 22 : 0;
        list->turnToLetter(letter);
        FrameOf(list)->repaint();
    }
}

// ">" in the recipe view: the next recipe, with the names read and sorted again.
void ViewStep(benchmark::State& state)
{
    const Folder& f = FolderOf(static_cast<std::size_t>(state.range(0)));
    Frame frame(f);
    frame.ctx->state().recipeToShow.name = bench::GeneratedName(0);
    Visa* view = Visa::open(*frame.ctx);
    Settle();
    for (auto _ : state) {
        view->forward();
        FrameOf(view)->repaint();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Operation operations[] = {
        {"NamesAndSort", &NamesAndSort}, {"NamesAndByteSort", &NamesAndByteSort},
        {"OpenList", &OpenList},         {"OpenListAgain", &OpenListAgain},
        {"ScrollStep", &ScrollStep},     {"LetterJump", &LetterJump},
        {"ViewStep", &ViewStep},
    };
    return bench::RunEachSize(argc, argv, operations);
}
