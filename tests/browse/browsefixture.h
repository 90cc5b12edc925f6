#pragma once

#include <QMdiArea>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windows.h"
#include "data/recipebook.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

namespace pottiva::test {

// A record as a writer puts it in a cookbook.
inline std::string Record(const std::string& name, std::vector<std::string> ingredients = {"2 dl milk"},
                          std::vector<std::string> method = {"Stir."}, const std::string& servings = "4",
                          const std::string& time = "45")
{
    return "[NAMN]\r\n"
           + book::RecordBodyBytes(Recipe{name, servings, time, std::move(ingredients), std::move(method), "Hot dish"});
}

inline std::string Book(const std::vector<std::string>& names)
{
    std::string bytes;
    for (const auto& n : names)
        bytes += Record(n);
    return bytes;
}

// A program folder with the cookbook "BOOK.TXT", a frame area and a
// context, as the main frame would hand them to the windows. Openers of
// windows that other subsystems provide are recorded in `opened`.
struct BrowseFixture {
    ProgramFolder folder;
    ScriptedDesktop desktop;
    QMdiArea area;
    std::unique_ptr<AppContext> ctx;
    QStringList opened;

    explicit BrowseFixture(const std::string& book, const QStringList& fakeWindows = {})
    {
        folder.write("BOOK.TXT", book);
        AppState s;
        s.folder = folder.path();
        s.currentFile = "BOOK.TXT";
        area.resize(1280, 900);
        area.show();
        ctx = std::make_unique<AppContext>(s, desktop, &area);
        RegisterBrowseWindows(*ctx);
        for (const QString& name : fakeWindows)
            ctx->registerOpener(name, [this, name] { opened << name; });
    }
    ~BrowseFixture() { area.closeAllSubWindows(); }
    std::string book() const { return folder.read("BOOK.TXT"); }
};

}  // namespace pottiva::test
