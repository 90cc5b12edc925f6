// The order of the recipe list and the view's steps: the quick sort gives
// exactly the order of the collator's sort keys, and a cookbook's names are
// read again exactly when the file changed.
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "app/qtext.h"
#include "browse/booksort.h"
#include "data/recipebook.h"
#include "exchange/mealmaster.h"
#include "support/programfolder.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

// The list as the collator's sort keys order it, headings first on a tie:
// the order the list has always had.
std::vector<BookListEntry> ByKeys(const BookCollation& order, const std::vector<std::string>& names)
{
    QStringList letters;
    for (char c : kBookLetters)
        letters.append(QString(QLatin1Char(c)));
    std::vector<QCollatorSortKey> letterKeys;
    for (const QString& l : letters)
        letterKeys.push_back(order.collator().sortKey(l));
    std::vector<QCollatorSortKey> nameKeys;
    for (const std::string& n : names)
        nameKeys.push_back(order.collator().sortKey(FromFile(n)));
    return SortBookList(names.size(), [&](const BookListEntry& a, const BookListEntry& b) {
        const QCollatorSortKey& x = a.heading ? letterKeys[a.index] : nameKeys[a.index];
        const QCollatorSortKey& y = b.heading ? letterKeys[b.index] : nameKeys[b.index];
        return x.compare(y);
    });
}

// The recipe names of every Meal-Master sample, as an import names them.
std::vector<std::string> SampleNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(POTTIVA_SAMPLES_DIR) / "mealmaster", ec)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream f(e.path(), std::ios::binary);
        for (std::string line; std::getline(f, line);) {
            const auto at = line.find("Title:");
            if (at != std::string::npos)
                names.push_back(MealMasterName(line.substr(at + 6)));
        }
    }
    return names;
}

}  // namespace

class TestBookSort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quickOrderIsTheCollatorsOrder_data();
    void quickOrderIsTheCollatorsOrder();
    void namesAreReadAgainWhenTheBookChanged();
};

void TestBookSort::quickOrderIsTheCollatorsOrder_data()
{
    QTest::addColumn<QStringList>("locales");
    QTest::addColumn<bool>("samples");
    QTest::addColumn<QByteArrayList>("names");
    // Accents, case, signs and digits; names equal but for case or accent,
    // in both orders; names like the letters the headings stand for.
    const QByteArrayList accents = {
        "Apple pie",
        "apple Pie",
        "\xC4pple pie",
        "Apple pi\xE9",
        "Apfel",
        "[Draft] soup",
        "~Tilde",
        "10 minute",
        "9 lives",
        "Caf\xE9",
        "Cafe",
        "CAF\xC9",
        "Cafe au lait",
        "Soft shell",
        "Soft-shell",
        "Co\xF6perate",
        "Cooperate",
        "Z",
        "z",
        "A",
        "\xC5land",
        "Oland",
        "\xD6land",
        "Ostrich",
        "\x8A"
        "ashlik",
        "Sashlik",
        "",
        "   ",
        "A -------",
        "\x93Quoted\x94",
        "Quoted",
        "Na\xEFve",
        "Naive",
        "p\xE2t\xE9",
        "pate",
        "P\xC2T\xC9",
        "pat\xE9",
        "Ob",
        "\xF6"
        "a",
        "Pa",
    };
    // Letters the collator spells out as two ("\xDF", "\xE6", "\xBD") and
    // one it passes over (the soft hyphen "\xAD"), among their look-alikes.
    const QByteArrayList spelt = {
        "Stra\xDF"
        "e",
        "Strasse",
        "Strase",
        "\xC6gir",
        "Aegir",
        "Afgir",
        "\xBD cake",
        "1/2 cake",
        "12 cake",
        "Soft\xADshell",
        "Softshell",
        "Soft shell",
        "Softs",
        "\x85more",
        "...more",
    };
    const QStringList locales = {"en_US", "sv_SE", "de_DE", "C"};
    QTest::newRow("accents, case and signs") << locales << false << accents;
    QTest::newRow("letters spelt out or passed over") << locales << false << spelt;
    QTest::newRow("Meal-Master samples") << QStringList{"en_US", "sv_SE"} << true << QByteArrayList{};
}

void TestBookSort::quickOrderIsTheCollatorsOrder()
{
    QFETCH(QStringList, locales);
    QFETCH(bool, samples);
    QFETCH(QByteArrayList, names);
    std::vector<std::string> bytes;
    for (const QByteArray& n : names)
        bytes.push_back(n.toStdString());
    if (samples) {
        bytes = SampleNames();
        if (bytes.empty())
            QSKIP("no Meal-Master samples beside the project");
    }
    // Shuffled the same way each time, so that equal names come in both orders.
    std::vector<std::string> shuffled = bytes;
    for (std::size_t i = 1; i < shuffled.size(); ++i)
        std::swap(shuffled[i], shuffled[(i * 7919) % (i + 1)]);

    for (const QString& name : locales) {
        QLocale::setDefault(QLocale(name));
        const BookCollation order;
        for (const auto& book : {bytes, shuffled}) {
            const std::vector<BookListEntry> expected = ByKeys(order, book);
            QCOMPARE(order.sortBook(book), expected);
            std::vector<std::size_t> namesOnly;
            for (const BookListEntry& e : expected) {
                if (!e.heading)
                    namesOnly.push_back(e.index);
            }
            QCOMPARE(order.sortNames(book), namesOnly);
            QCOMPARE(order.sortNamesByKeys(FromFile(book)), namesOnly);
        }
    }
    QLocale::setDefault(QLocale::system());
}

// Changed by anyone in any way: grown, rewritten to the same size, replaced
// by another file; unchanged, the names are not read again.
void TestBookSort::namesAreReadAgainWhenTheBookChanged()
{
    test::ProgramFolder pf(false);
    const auto record = [](const std::string& name, const std::string& serves) {
        return "[NAMN]\r\n" + book::RecordBodyBytes(Recipe{name, serves, "10", {"1 egg"}, {"Fry."}, "Hot dish"});
    };
    pf.write("BOOK.TXT", record("Pear", "1") + record("Apple", "2") + record("Pear", "3"));
    auto first = SortedCookbook(pf.path(), "BOOK.TXT");
    QVERIFY(first.ok());
    const std::shared_ptr<const SortedBook> original = *first;
    const SortedBook& b = *original;
    QCOMPARE(b.names, (std::vector<std::string>{"Pear", "Apple", "Pear"}));
    QCOMPARE(b.occurrences, (std::vector<std::size_t>{0, 0, 1}));
    QCOMPARE(b.sorted, (std::vector<std::size_t>{1, 0, 2}));
    QCOMPARE(b.position("Pear", 1), 2);
    QCOMPARE(b.position("Plum", 0), -1);
    // Where each record starts: the view reads it there.
    const std::string bytes = pf.read("BOOK.TXT");
    for (std::size_t i = 0; i < b.names.size(); ++i) {
        auto r = ReadRecipeAt(pf.path(), "BOOK.TXT", b.stamp, b.nameOffsets[i], b.names[i]);
        QVERIFY(r.ok() && r->has_value());
        QCOMPARE((*r)->servings, std::to_string(i + 1));
    }
    QCOMPARE(SortedCookbook(pf.path(), "BOOK.TXT")->get(), original.get());

    const fs::path path = pf.path() / "BOOK.TXT";
    const auto stillThere = [&] { return SortedCookbook(pf.path(), "BOOK.TXT")->get() == first->get(); };
    // The same bytes written again, so only the time of the change is new.
    pf.write("BOOK.TXT", bytes);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    QVERIFY(!stillThere());
    first = SortedCookbook(pf.path(), "BOOK.TXT");
    // Rewritten in place to the same size and the old time: the time of the
    // last status change still tells.
    const auto written = fs::last_write_time(path);
    pf.write("BOOK.TXT", record("Plum", "1") + record("Apple", "2") + record("Pear", "3"));
    fs::last_write_time(path, written);
    QVERIFY(!stillThere());
    QCOMPARE(SortedCookbook(pf.path(), "BOOK.TXT").value()->names.front(), std::string("Plum"));
    // An offset taken before a change is not trusted after it.
    auto stale = ReadRecipeAt(pf.path(), "BOOK.TXT", b.stamp, b.nameOffsets[0], "Pear");
    QVERIFY(stale.ok() && !stale->has_value());
    // Another file renamed over it.
    first = SortedCookbook(pf.path(), "BOOK.TXT");
    pf.write("OTHER.TXT", pf.read("BOOK.TXT"));
    fs::rename(pf.path() / "OTHER.TXT", path);
    QVERIFY(!stillThere());
    // Grown by an append.
    first = SortedCookbook(pf.path(), "BOOK.TXT");
    QVERIFY(AppendRecipe(pf.path(), "BOOK.TXT", Recipe{"Fig", "4", "10", {}, {}, "Hot dish"}).ok());
    QVERIFY(!stillThere());
    QCOMPARE(SortedCookbook(pf.path(), "BOOK.TXT").value()->names.size(), std::size_t{4});
    // Gone: no names, and nothing kept for it.
    fs::remove(path);
    auto gone = SortedCookbook(pf.path(), "BOOK.TXT");
    QVERIFY(gone.ok());
    QVERIFY((*gone)->names.empty());
}

QTEST_MAIN(TestBookSort)
#include "test_booksort.moc"
