// Recipes from web pages: the text rules, the shapes pages give a recipe
// in, the refusals, and any bytes at all.
#include <gtest/gtest.h>

#include <random>

#include "data/recipebook.h"
#include "exchange/webrecipe.h"
#include "exchange/webtext.h"
#include "fixtures.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Fixture;

namespace {

const std::vector<std::string> kDishTypes = {"Imported", "Accessories", "Hot dish", "Desserts", "First Course"};

std::string Web(const std::string& name)
{
    return Fixture("web/" + name);
}

std::string Page(const std::string& jsonLd)
{
    return "<html><head><script type=\"application/ld+json\">" + jsonLd + "</script></head><body></body></html>";
}

}  // namespace

TEST(WebText, Durations)
{
    const struct {
        const char* text;
        std::optional<long> minutes;
    } cases[] = {
        {"PT1H30M", 90},
        {"P0DT0H45M", 45},
        {"PT45M", 45},
        {"pt20m", 20},
        {"P0Y0M0DT0H35M0S", 35},
        {"PT0.5H", 30},
        {"PT1H30M29S", 90},
        {"PT1H30M30S", 91},
        {"PT90S", 2},
        {"P1D", 1440},
        {"P1DT2H", 1560},
        {"P1W", 10080},
        {"P30M", 30},  // the slip for "PT30M"
        {"PT0S", 0},
        {" PT10M ", 10},
        {"PT1H 30M", 90},
        {"1 hour 30 minutes", 90},
        {"1 hr 15 mins", 75},
        {"45 min", 45},
        {"45", 45},
        {"1:30", 90},
        {"2 days", 2880},
        {"P1M2DT3H", std::nullopt},  // a month
        {"P1Y", std::nullopt},
        {"PT", std::nullopt},
        {"P", std::nullopt},
        {"PT5", std::nullopt},
        {"PT5X", std::nullopt},
        {"PTT5M", std::nullopt},
        {"2 months", std::nullopt},
        {"overnight", std::nullopt},
        {"", std::nullopt},
        {"-PT5M", std::nullopt},
        {"PT99999999999999999999H", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationMinutes(c.text), c.minutes) << c.text;
}

// The first number of a yield, and whether it counts servings.
TEST(WebText, Yields)
{
    const struct {
        const char* text;
        const char* number;
        const char* servings;
    } cases[] = {
        {"4", "4", "4"},
        {"4 servings", "4", "4"},
        {"Serves 4-6", "4", "4"},
        {"Serves: 4 to 6 people", "4", "4"},
        {"Makes 6 portions", "6", "6"},
        {"4\xE2\x80\x93"
         "6 porcji",
         "4", "4"},
        {"4 Portionen", "4", "4"},
        {"(about 8)", "8", "8"},
        {"2.5 servings", "2.5", "2.5"},
        {"Makes about 24 cookies", "24", ""},
        {"2.5 cups", "2.5", ""},
        {"1 (9-inch) pie", "1", ""},
        {"750 grams", "750", ""},
        {"1 loaf", "1", ""},
        {"12 slices", "12", ""},
        {"serves four", "", ""},
        {"", "", ""},
        {"12345678901 portions", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YieldNumber(c.text), c.number) << c.text;
        EXPECT_EQ(YieldServings(c.text), c.servings) << c.text;
    }
}

// A yield that is no number of servings leaves the servings empty and
// heads the method in words; one that is keeps the method as it is.
TEST(WebRecipe, AYieldOfSomethingElseHeadsTheMethod)
{
    const struct {
        const char* yield;  // JSON
        const char* servings;
        const char* firstLine;
    } cases[] = {
        {R"("750 grams")", "", "Yield: 750 grams"},
        {R"("1 loaf")", "", "Yield: 1 loaf"},
        {R"(["1 loaf", "12 slices"])", "", "Yield: 1 loaf, 12 slices"},
        {R"(["1 loaf", "1 loaf"])", "", "Yield: 1 loaf"},
        {R"("about 2 ½ cups")", "", "Yield: about 2 1/2 cups"},
        {R"("Serves four")", "", "Yield: Serves four"},
        {R"(["8 slices", "8"])", "8", "Knead."},
        {R"("6 servings")", "6", "Knead."},
        {"6", "6", "Knead."},
        {R"("")", "", "Knead."},
        {"null", "", "Knead."},
    };
    for (const auto& c : cases) {
        const std::string page = Page(std::string(R"({"@type":"Recipe","name":"Bread","recipeYield":)") + c.yield
                                      + R"(,"recipeIngredient":["500 g flour"],"recipeInstructions":["Knead."]})");
        auto r = ReadWebRecipe(page, "https://bread.example/");
        ASSERT_TRUE(r.ok()) << c.yield << ": " << r.error().message;
        EXPECT_EQ(r->recipe.servings, c.servings) << c.yield;
        EXPECT_EQ(r->recipe.method.front(), c.firstLine) << c.yield;
        EXPECT_EQ(r->recipe.method.back(), "https://bread.example/") << c.yield;
        EXPECT_EQ(r->recipe.method.size(), std::string(c.firstLine) == "Knead." ? 2u : 3u) << c.yield;
    }
}

TEST(WebText, CookbookTextTransliteratesOrCountsWhatIsReplaced)
{
    const struct {
        const char* utf8;
        const char* cp1252;
        std::size_t replaced;
        std::size_t closest;  // letters written as their closest letter
    } cases[] = {
        {"plain", "plain", 0, 0},
        {"K\xC3\xB6ttbullar \xE2\x82\xAC 5", "K\xF6ttbullar \x80 5", 0, 0},
        {"\xC5\x81\xC3\263d\xC5\xBA", "L\363dz", 0, 2},  // Łódź
        {"\310\230arm\xC4\x83", "Sarma", 0, 2},  // Șarmă
        {"\xC4\x8D"
         "esnek, \xC5\xA1pin\xC3\xA1t",
         "cesnek, \x9Apin\xE1t", 0, 1},  // č lacks, š is there
        {"c\xCC\x8C s\xCC\x8C", "c \x9A", 0, 1},  // the same, decomposed
        {"\xC4\xB3s, Stra\xE1\xBA\x9E", "ijs, StraSS", 0, 2},  // ĳ, ẞ
        {"\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x98so\xE2\x80\x99", "\"quoted\" 'so'", 0, 0},
        {"200\xE2\x80\223300 g \xE2\x80\x94 or so\xE2\x80\xA6", "200-300 g - or so...", 0, 0},
        {"\xC2\xBD cup, 1\xC2\xBD cups, 1 \xE2\x85\x93 dl, 1\xE2\x81\2042 tsp",
         "1/2 cup, 1 1/2 cups, 1 1/3 dl, 1/2 tsp", 0, 0},
        {"cafe\xCC\x81 e\xCC\xA3", "caf\xE9 e", 0, 1},  // a composed accent, and one no letter carries
        {"180 \xE2\x84\x83", "180 \260C", 0, 0},
        {"Ph\xE1\xBB\x9F", "Pho", 0, 1},  // Vietnamese
        {"a\xC2\240b\xC2\255c", "a bc", 0, 0},
        {"\xCE\xA3\xCF\x8C", "??", 2, 0},  // Greek
        {"\xF0\x9F\x8D\x8B lemon", "? lemon", 1, 0},
        {"bad \xFF byte", "bad ? byte", 1, 0},
        {"\xE8\x96", "??", 2, 0},  // cut off
    };
    for (const auto& c : cases) {
        std::size_t replaced = 0;
        std::size_t closest = 0;
        EXPECT_EQ(ToCookbookText(c.utf8, replaced, closest), c.cp1252) << c.utf8;
        EXPECT_EQ(replaced, c.replaced) << c.utf8;
        EXPECT_EQ(closest, c.closest) << c.utf8;
    }
}

TEST(WebText, PageBytesBecomeUtf8)
{
    EXPECT_EQ(WebPageText("\xEF\xBB\xBF<p>caf\xC3\xA9</p>"), "<p>caf\xC3\xA9</p>");
    EXPECT_EQ(WebPageText(std::string("\xFF\xFE<\0\xE9\0=\xD8\x0B\xDF", 10)), "<\xC3\xA9\xF0\x9F\x9C\x8B");
    EXPECT_EQ(WebPageText(std::string("\xFE\xFF\0A\xD8\x00", 6)), "A\xEF\xBF\xBD");
    // A Latin-1 page, and a UTF-8 page with one stray byte.
    EXPECT_EQ(WebPageText("caf\xE9 cr\xE8me"), "caf\xC3\xA9 cr\xC3\xA8me");
    EXPECT_EQ(WebPageText("caf\xC3\xA9 \xE9 cr\xC3\xA8me"), "caf\xC3\xA9 \xEF\xBF\xBD cr\xC3\xA8me");
    EXPECT_EQ(CollapseWhiteSpace(" a \t\r\n b\xE2\x80\x8B\xE3\x80\200c\xE2\x80\xA9 "), "a b c");
    EXPECT_EQ(CollapsedLines("one\r\n\r\n  two \xE2\x80\xA8three\n"),
              (std::vector<std::string>{"one", "two", "three"}));
}

// Each shape a page gives its recipe in, as the record it becomes.
TEST(WebRecipe, PagesOfEveryShape)
{
    const struct {
        const char* file;
        const char* address;
        Recipe expected;
        std::size_t replaced;
    } cases[] = {
        {"jsonld-alone.html",
         "",
         {"Baked Mac & Cheese for four",
          "4",
          "90",
          {"300 g macaroni", "2 dl milk", "150 g cheddar & gruy\xE8re, grated"},
          {"Boil the macaroni until almost soft.", "Stir in the milk and the cheese.", "Bake for 30 minutes.",
           "https://recipes.example/baked-mac-and-cheese"},
          "Hot dish"},
         0},
        {"jsonld-array.html",
         "https://example.test/pancakes?from=s\xC3\xB6k",
         {"Thin pancakes",
          "6",
          "30",
          {"3 eggs", "6 dl milk", "2,5 dl flour", "1 pinch salt"},
          {"Whisk the eggs and half of the milk.", "Whisk in the flour and the salt, then the rest of the milk.",
           "Fry thin pancakes in butter.", "https://example.test/pancakes?from=s%C3%B6k"},
          "Imported"},
         0},
        {"jsonld-graph.html",
         "",
         {"Lemon tart",
          "6",
          "45",
          {"1 sheet shortcrust pastry", "3 dl lemon curd", "icing sugar"},
          {"Line the tin with the pastry.", "Fill with the lemon curd", "and bake for 25 minutes.", "Let it cool.",
           "Dust with icing sugar.", "https://bakery.example/lemon-tart/"},
          "Desserts"},
         0},
        {"jsonld-sections.html",
         "",
         {"Apple pie",
          "8",
          "120",
          {"3 dl flour", "150 g butter", "6 apples"},
          {"For the dough", "Rub the flour and the butter together.", "Rest the dough for an hour.",
           "Roll out the dough.", "Line a pie dish with it.", "For the filling", "Slice the apples.",
           "Keep them in lemon water."},
          "Desserts"},
         0},
        {"microdata.html",
         "",
         {"Grandma's meatballs",
          "",
          "45",
          {"500 g minced meat", "1 egg", "salt & pepper"},
          {"Yield: Makes 24 meatballs", "Mix everything in a bowl.", "Roll into balls <3 cm across.", "Fry in butter.",
           "https://family.example/meatballs.html"},
          "First Course"},
         0},
        {"rdfa.html",
         "",
         {"Rhubarb crumble",
          "6",
          "50",
          {"500 g rhubarb", "2 dl oats"},
          {"Chop the rhubarb.", "Top with oats and bake."},
          "Imported"},
         0},
        {"broken-block.html",
         "",
         {"Green salad",
          "2",
          "",
          {"1 head of lettuce", "1 cucumber", "olive oil"},
          {"Tear the lettuce.", "Slice the cucumber and dress with the oil."},
          "Imported"},
         0},
        {"handwritten.html",
         "",
         {"Granny's porridge",
          "",
          "10",
          {"1 dl oats", "2 dl water"},
          {"Yield: 1 bowl", "Bring the water to the boil.", "Stir in the oats and simmer."},
          "Imported"},
         0},
        {"recipe.jsonld",
         "",
         {"Mum's oat porridge",
          "2",
          "90",
          {"2 dl oats", "4 dl milk"},
          {"Soak the oats overnight.", "Simmer with the milk."},
          "Imported"},
         0},
        {"outside-1252.html",
         "",
         {"Zurek z kielbasa",
          "4",
          "60",
          {"1/2 kg maki", "1 1/2 l broth", "\"smoked\" sausage - 200 g", "1 lemon ?", "2 tbsp ??", "1 1/3 dl cream"},
          {"Serve with caf\xE9 cr\xE8me... or caf\xE9 au lait.", "Season with sea salt - to taste.",
           "Ready at 180 \260C."},
          "Imported"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto r = ReadWebRecipe(Web(c.file), c.address, kDishTypes);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->recipe.name, c.expected.name);
        EXPECT_EQ(r->recipe.servings, c.expected.servings);
        EXPECT_EQ(r->recipe.time, c.expected.time);
        EXPECT_EQ(r->recipe.ingredients, c.expected.ingredients);
        EXPECT_EQ(r->recipe.method, c.expected.method);
        EXPECT_EQ(r->recipe.type, c.expected.type);
        EXPECT_EQ(r->replaced, c.replaced);
        // Whole data are taken as they are, whatever the page shows beside them.
        EXPECT_EQ(r->note, "");
    }
}

TEST(WebRecipe, RefusalsSayWhy)
{
    const struct {
        std::string page;
        const char* says;
    } cases[] = {
        {"", "has no schema.org Recipe"},
        {"<html><body><h1>Just a story</h1></body></html>", "has no schema.org Recipe"},
        {Page(R"({"@type":"Article","name":"Ten soups"})"), "has no schema.org Recipe"},
        {Page(R"({"@type":"Recipe","name":"Cut)"), "1 block of JSON-LD data in it is not valid JSON."},
        {Page("{}") + Page("[1,"), "1 block of JSON-LD data in it is not valid JSON."},
        {R"({"@type":"Recipe","name":"A file cut sh)", "1 block of JSON-LD data in it is not valid JSON."},
        {Page(R"({"@type":"Recipe","recipeIngredient":["1 egg"]})"), "The recipe in the page has no name."},
        {Page(R"({"@type":"Recipe","name":" <b> </b> ","recipeIngredient":["1 egg"]})"), "has no name"},
        {Page(R"({"@type":"Recipe","name":"Air","recipeIngredient":[],"recipeInstructions":""})"),
         "The recipe \"Air\" in the page lists neither ingredients nor a method."},
        {"<div itemscope itemtype=\"https://schema.org/Person\"><span itemprop=\"name\">Cook</span></div>",
         "has no schema.org Recipe"},
        // A page that shows no recipe either: a method alone under a class
        // or a heading could be anything's, and a heading with nothing
        // under it lists nothing.
        {"<h1>Acting</h1><h2>Method</h2><p>Live the part.</p><div class=\"steps\"><p>Step in.</p></div>",
         "has no schema.org Recipe"},
        {"<h1>Empty</h1><h2>Ingredients</h2><h2>Method</h2><footer><ul><li>1 link</li></ul></footer>",
         "has no schema.org Recipe"},
        {"<h1>Shop</h1><div class=\"payment-method\"><ul><li>Card</li></ul></div>"
         "<nav><h2>Ingredients</h2><ul><li>2 dl flour</li></ul></nav>",
         "has no schema.org Recipe"},
    };
    for (const auto& c : cases) {
        auto r = ReadWebRecipe(c.page);
        ASSERT_FALSE(r.ok()) << c.page;
        EXPECT_EQ(r.error().code, ErrorCode::Refused);
        EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
    }
}

TEST(WebRecipe, ValuesEncodedTwiceAndOnce)
{
    // JSON-LD values hold no markup, so markup or references left after
    // decoding were encoded twice; Microdata text is the page's own.
    auto r =
        ReadWebRecipe(Page(R"({"@type":"Recipe","name":"Fish &amp;lt; 5 min &amp;amp; chips",)"
                           R"("recipeInstructions":"&lt;p&gt;Whisk.&lt;/p&gt;&lt;p&gt;Fry &lt;3 min.&lt;/p&gt;"})"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Fish < 5 min & chips");
    EXPECT_EQ(r->recipe.method, (std::vector<std::string>{"Whisk.", "Fry <3 min."}));

    // An empty JSON-LD recipe gives way to a whole Microdata one.
    r = ReadWebRecipe(Page(R"({"@type":"Recipe","name":"Video only"})")
                      + "<div itemscope itemtype=\"http://schema.org/Recipe\"><h1 itemprop=\"name\">A &amp;amp; B</h1>"
                        "<p itemprop=\"recipeInstructions\">Mix &lt;b&gt; well.</p></div>");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "A &amp; B");
    EXPECT_EQ(r->recipe.method, std::vector<std::string>{"Mix <b> well."});
}

TEST(WebRecipe, MicrodataStepsMarkedTwice)
{
    // The list and each step in it are marked; steps that are items of
    // their own are taken one by one, with their text and not their name.
    const std::string page = R"(<div itemscope itemtype="https://schema.org/Recipe"><h1 itemprop="name">Pasta</h1>
        <ol itemprop="recipeInstructions">
          <li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep">
            <b itemprop="name">Boil</b><span itemprop="text">Boil the pasta.</span></li>
          <li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep">
            <b itemprop="name">Drain</b><span itemprop="text">Drain it.</span></li>
        </ol></div>)";
    auto r = ReadWebRecipe(page);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.method, (std::vector<std::string>{"Boil the pasta.", "Drain it."}));
}

TEST(WebRecipe, LinesThatWouldBreakTheRecordAreMended)
{
    auto r = ReadWebRecipe(Page(
        R"({"@type":"Recipe","name":"[NAMN]","recipeIngredient":["[TYP]","[G\u00d6RA]"],"recipeInstructions":"[NAMN]\n[TYP]"})"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "(NAMN)");
    EXPECT_EQ(r->recipe.ingredients, (std::vector<std::string>{"(TYP)", "(G\xD6RA)"}));
    EXPECT_EQ(r->recipe.method, (std::vector<std::string>{"(NAMN)", "(TYP)"}));
    EXPECT_TRUE(CheckRecipe(r->recipe).ok());

    // A recipe with a method only keeps the one empty ingredient line the
    // windows write for an empty text.
    r = ReadWebRecipe(Page(R"({"@type":"Recipe","name":"Tea","recipeInstructions":"Steep."})"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->recipe.ingredients, std::vector<std::string>{""});
}

TEST(WebRecipe, AnyBytesGetARecipeOrAReason)
{
    std::vector<std::string> inputs;
    std::mt19937 rng(26);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const char* name : {"jsonld-graph.html", "microdata.html", "jsonld-sections.html", "recipe.jsonld",
                             "visible-card.html", "visible-headings-sv.html", "visible-hrecipe.html"}) {
        const std::string good = Web(name);
        for (std::size_t cut = 0; cut <= good.size(); cut += 7)
            inputs.push_back(good.substr(0, cut));
        for (int i = 0; i < 60; ++i) {
            std::string s = good;
            std::uniform_int_distribution<std::size_t> at(0, s.size() - 1);
            for (int k = 0; k < 1 + i % 6; ++k)
                s[at(rng)] = "<>&;\"[]{}\\\0#x"[at(rng) % 13];
            inputs.push_back(s);
            s[at(rng)] = static_cast<char>(byte(rng));
            inputs.push_back(s);
        }
    }
    // Entities without an end, NUL bytes, stray markup inside values.
    inputs.push_back(Page(R"({"@type":"Recipe","name":"&amp","recipeIngredient":["&#x1F600","&#99999999999;","&"]})"));
    inputs.push_back(
        Page(std::string(R"({"@type":"Recipe","name":"N\u0000UL","recipeIngredient":["a)") + '\0' + "b\"]}"));
    inputs.push_back(std::string("<html>\0<script type=application/ld+json>\0</script>", 48));
    inputs.push_back(
        Page(R"({"@type":"Recipe","name":"<script>x","recipeIngredient":["<!--","<![CDATA[","</p></p>"]})"));
    for (const std::string& input : inputs) {
        auto r = ReadWebRecipe(input, {}, kDishTypes);
        if (!r.ok()) {
            EXPECT_EQ(r.error().code, ErrorCode::Refused);
            EXPECT_FALSE(r.error().message.empty());
            continue;
        }
        EXPECT_TRUE(CheckRecipe(r->recipe).ok());
        EXPECT_FALSE(r->recipe.name.empty());
    }
}

TEST(WebRecipe, NestingAsDeepAsThePageGoes)
{
    // JSON lists inside lists far past any recipe's need: the reader drops
    // what is too deep and keeps the rest.
    const std::size_t depth = 1'000'000;
    std::string deep = std::string(depth, '[') + "\"lost\"" + std::string(depth, ']');
    auto r = ReadWebRecipe(Page(R"({"@type":"Recipe","name":"Deep","recipeInstructions":["kept",)" + deep + "]}"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.method, std::vector<std::string>{"kept"});
    // The same depth of unclosed lists is broken JSON.
    r = ReadWebRecipe(std::string(depth, '['));
    ASSERT_FALSE(r.ok());

    // Deeply nested elements make the HTML parser's work grow with the
    // square of the depth; the reading is stopped, not waited for.
    std::string html = "<html><body>";
    for (int i = 0; i < 200'000; ++i)
        html += "<span>";
    for (int i = 0; i < 200'000; ++i)
        html += "</x>";
    r = ReadWebRecipe(html + Page(R"({"@type":"Recipe","name":"Late","recipeIngredient":["1"]})"), {}, {},
                      std::chrono::milliseconds(300));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("took longer"), std::string::npos) << r.error().message;

    // Microdata items inside items, each holding all the text of the next.
    std::string items = "<div itemscope itemtype=\"https://schema.org/Recipe\"><b itemprop=\"name\">Nest</b>";
    for (int i = 0; i < 5000; ++i)
        items += "<div itemprop=\"recipeInstructions\" itemscope itemtype=\"https://schema.org/HowToStep\">"
                 "<span itemprop=\"text\">step</span>";
    r = ReadWebRecipe(items);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Nest");
    EXPECT_FALSE(r->recipe.method.empty());

    // Items that each name the next with four properties: written out in
    // full, the 24 levels would make 4^24 copies. The reader stops copying
    // and keeps the recipe.
    items = "<div itemscope itemtype=\"https://schema.org/Recipe\"><b itemprop=\"name\">Copies</b>"
            "<i itemprop=\"recipeIngredient\">1 egg</i>";
    for (int i = 0; i < 24; ++i)
        items += "<div itemprop=\"a b c recipeInstructions\" itemscope><span itemprop=\"text\">step</span>";
    r = ReadWebRecipe(items);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Copies");
    EXPECT_EQ(r->recipe.ingredients, std::vector<std::string>{"1 egg"});

    // Recipe cards inside recipe cards, each list under a heading holding
    // all the next ones, headings in bold inside sections: the page's
    // reader takes the outermost card and the first section with amounts.
    const struct {
        const char* level;
        const char* first;
    } nests[] = {
        {"<div class=\"ingredients\"><h2>Ingredients</h2><p>1 egg</p>", "1 egg"},
        {"<div><h2>Ingredients</h2><ul><li>1 egg</li><li><h3>Method</h3>Stir.", "1 egg"},
        {"<section><p><b>Ingredients</b></p><p>2 dl milk</p><h6>x</h6>", "2 dl milk"},
    };
    for (const auto& n : nests) {
        std::string nested = "<h1>Nested</h1>";
        for (int i = 0; i < 3000; ++i)
            nested += n.level;
        r = ReadWebRecipe(nested);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->recipe.name, "Nested");
        EXPECT_EQ(r->recipe.ingredients.front(), n.first);
        EXPECT_TRUE(CheckRecipe(r->recipe).ok());
    }
}

TEST(WebRecipe, TenMegabytesOfNoise)
{
    std::mt19937 rng(10);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(kWebPageMaxBytes, '\0');
    for (char& c : noise)
        c = static_cast<char>(byte(rng));
    // Whether it runs out of time or of markup, it is refused; a second is
    // enough to know.
    auto r = ReadWebRecipe(noise, {}, {}, std::chrono::milliseconds(1000));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::Refused);

    // A large page that is well made still gives its recipe.
    std::string page = "<html><body>";
    while (page.size() < kWebPageMaxBytes - 4096)
        page += "<div class=\"comment\"><p>Lovely! <a href=\"#\">Reply</a></p></div>\n";
    page += "</body>" + Page(R"({"@type":"Recipe","name":"Found","recipeIngredient":["1 egg"]})");
    // Not the time limit's test: under the sanitizers, or on a busy machine,
    // a page this size takes several times what a user's computer needs.
    r = ReadWebRecipe(page, {}, {}, std::chrono::seconds(120));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Found");
}

// Pages without schema.org data, or with less of it than they show: the
// recipe a person sees, and a note of where it was read.
TEST(WebRecipe, TheRecipeThePageShows)
{
    const struct {
        const char* file;
        Recipe expected;
        const char* note;
    } cases[] = {
        {"visible-hrecipe.html",
         {"Oat flapjacks",
          "",
          "40",
          {"250 g rolled oats", "125 g butter", "4 tbsp golden syrup"},
          {"Yield: 12 bars", "Melt the butter with the syrup.", "Stir in the oats and press into a tin.",
           "Bake at 180 \260C for 25 minutes; cut while warm."},
          "Imported"},
         "read from the page's h-recipe"},
        {"visible-card.html",
         {"Lemon drizzle cake",
          "8",
          "60",
          {"For the cake", "225 g self-raising flour", "225 g caster sugar", "4 eggs", "For the drizzle",
           "2 lemons juice only"},
          {"Beat the flour, sugar and eggs until smooth.", "Bake for 45 minutes.",
           "Pour the lemon juice over the warm cake.", "https://crumbs.example/lemon-drizzle/"},
          "Imported"},
         "read from the page's recipe card"},
        {"visible-headings-sv.html",
         {"Kladdkaka",
          "",
          "",
          {"100 g sm\xF6r", "2 \xE4gg", "2 1/2 dl socker", "3 msk kakao", "1 1/2 dl vetemj\xF6l"},
          {"S\xE4tt ugnen p\xE5 175 grader.", "Smeten", "Sm\xE4lt sm\xF6ret. R\xF6r ner socker, kakao och \xE4gg.",
           "V\xE4nd ner mj\xF6let.",
           "Gr\xE4"
           "dda i 15 minuter."},
          "Imported"},
         "read from the page"},
        // Names without amounts and no method: both from the page; the
        // servings the data give are kept.
        {"visible-poorer.html",
         {"Tomato soup",
          "4",
          "",
          {"1 kg tomatoes", "1 onion", "5 dl stock", "1 dl cream"},
          {"Fry the chopped onion in a little oil until soft.",
           "Add the tomatoes and the stock and simmer for 20 minutes.", "Blend until smooth and stir in the cream."},
          "Imported"},
         "ingredients and method read from the page's recipe card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto r = ReadWebRecipe(Web(c.file), {}, kDishTypes);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->recipe.name, c.expected.name);
        EXPECT_EQ(r->recipe.servings, c.expected.servings);
        EXPECT_EQ(r->recipe.time, c.expected.time);
        EXPECT_EQ(r->recipe.ingredients, c.expected.ingredients);
        EXPECT_EQ(r->recipe.method, c.expected.method);
        EXPECT_EQ(r->recipe.type, c.expected.type);
        EXPECT_EQ(r->note, c.note);
    }
}

// Smaller pages, each of one shape: other plugins' cards, headings in other
// languages, what the page does not show left empty, what the data say
// well left as they say it.
TEST(WebRecipe, CardsAndHeadingsOfOtherShapes)
{
    const struct {
        std::string page;
        const char* name;
        std::vector<std::string> ingredients;
        std::vector<std::string> method;
        const char* note;
    } cases[] = {
        {"<h1>Scones</h1><div class=\"tasty-recipes\"><h2 class=\"tasty-recipes-title\">Plain scones</h2>"
         "<div class=\"tasty-recipes-ingredients\"><h3>Ingredients</h3><div class=\"tasty-recipes-ingredients-body\">"
         "<ul><li>350 g flour</li><li>85 g butter</li></ul></div></div>"
         "<div class=\"tasty-recipes-instructions\"><h3>Instructions</h3><ol><li>Rub in the butter.</li>"
         "<li>Bake for 12 minutes.</li></ol></div></div>",
         "Plain scones",
         {"350 g flour", "85 g butter"},
         {"Rub in the butter.", "Bake for 12 minutes."},
         "read from the page's recipe card"},
        {"<div class=\"mv-create-card\"><h2 class=\"mv-create-title\">Flatbread</h2>"
         "<div class=\"mv-create-ingredients\"><h3>Ingredients</h3><ul><li>3 dl flour</li><li>2 dl water</li></ul>"
         "</div><div class=\"mv-create-instructions\"><h3>Instructions</h3><ol><li>Knead.</li><li>Fry.</li></ol>"
         "</div></div>",
         "Flatbread",
         {"3 dl flour", "2 dl water"},
         {"Knead.", "Fry."},
         "read from the page's recipe card"},
        // German headings in bold paragraphs; the section ends at the next
        // heading of its level.
        {"<title>Apfelkuchen | Backstube</title><meta property=\"og:site_name\" content=\"Backstube\">"
         "<p><strong>Zutaten:</strong></p><p>200 g Mehl<br>3 \xC3\x84pfel</p>"
         "<p><b>Zubereitung</b></p><p>\xC3\x84pfel schneiden.</p><p>40 Minuten backen.</p>"
         "<h2>Mehr Rezepte</h2><p>Birnenkuchen</p>",
         "Apfelkuchen",
         {"200 g Mehl", "3 \xC4pfel"},
         {"\xC4pfel schneiden.", "40 Minuten backen."},
         "read from the page"},
        // French: a heading with a note after its word, and a table of
        // ingredients; a card's list and the page's method together.
        {"<h1>Cr\xC3\xA8pes</h1><h2>INGR\xC3\x89"
         "DIENTS (pour 4)</h2><table><tr><td>250 g</td><td>farine</td></tr>"
         "<tr><td>4</td><td>\xC5\x93ufs</td></tr></table><h2>Pr\xC3\xA9paration</h2><ol><li>M\xC3\xA9langer.</li></ol>",
         "Cr\xE8pes",
         {"250 g farine", "4 \x9Cufs"},
         {"M\xE9langer."},
         "read from the page"},
        {"<h1>Tea</h1><ul class=\"ingredients\"><li>1 teabag</li></ul><h2>\xF0\x9F\xA5\x84 2. Method</h2><p>Steep.</p>",
         "Tea",
         {"1 teabag"},
         {"Steep."},
         "ingredients read from the page's recipe card; method read from the page"},
        // Nothing invented: no method shown, none given.
        {"<h1>Trail mix</h1><h2>Ingredients</h2><ul><li>1 dl nuts</li><li>1 dl raisins</li></ul>",
         "Trail mix",
         {"1 dl nuts", "1 dl raisins"},
         {""},
         "read from the page"},
        // Data that say as much as the page keep their own lines, and say so
        // by no note.
        {Page(R"({"@type":"Recipe","name":"Soup","recipeIngredient":["2 carrots","1 l water","salt"],)"
              R"("recipeInstructions":"Boil the carrots in the water."})")
             + "<h1>Soup</h1><h2>Ingredients</h2><ul><li>2 carrots, peeled</li><li>1 l water</li><li>salt</li>"
               "</ul><h3>To serve</h3><ul><li>1 dl cream</li><li>2 tbsp chives</li><li>1 lemon</li><li>bread</li>"
               "<li>butter</li><li>pepper</li></ul><h2>Method</h2><p>Boil the carrots in the water until soft.</p>",
         "Soup",
         {"2 carrots", "1 l water", "salt"},
         {"Boil the carrots in the water."},
         ""},
        // A single "Chicken" for the page's list; a method a tenth of the
        // page's.
        {Page(R"({"@type":"Recipe","name":"Roast chicken","recipeIngredient":["Chicken"],)"
              R"("recipeInstructions":"Roast it."})")
             + "<ul class=\"recipe-ingredients\"><li>1 chicken</li><li>1 lemon</li><li>2 tbsp butter</li></ul>"
               "<div class=\"recipe-instructions\"><p>Rub the chicken with the butter and put the lemon inside.</p>"
               "<p>Roast at 200 degrees for an hour and a quarter, then rest it for ten minutes.</p></div>",
         "Roast chicken",
         {"1 chicken", "1 lemon", "2 tbsp butter"},
         {"Rub the chicken with the butter and put the lemon inside.",
          "Roast at 200 degrees for an hour and a quarter, then rest it for ten minutes."},
         "ingredients and method read from the page's recipe card"},
        // A recipe in the data without a name takes the page's.
        {Page(R"({"@type":"Recipe","recipeIngredient":["1 egg"]})") + "<h1>Boiled egg</h1>",
         "Boiled egg",
         {"1 egg"},
         {""},
         "name read from the page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto r = ReadWebRecipe(c.page, {}, kDishTypes);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->recipe.name, c.name);
        EXPECT_EQ(r->recipe.ingredients, c.ingredients);
        EXPECT_EQ(r->recipe.method, c.method);
        EXPECT_EQ(r->note, c.note);
    }
}

// The page's name without the site's: after " | ", " - ", " – " when it
// names the site (its og:site_name or its host) or says "Recipe".
TEST(WebRecipe, TheSitesNameIsTakenOff)
{
    const struct {
        const char* name;
        const char* site;
        const char* host;
        const char* expected;
    } cases[] = {
        {"Kladdkaka - Recept", "", "", "Kladdkaka"},
        {"Pancakes | Flour Power", "Flour Power", "", "Pancakes"},
        {"Pancakes \xE2\x80\x93 Flour Power", "", "www.flour-power.example", "Pancakes"},
        {"Pancakes - Recipe | flourpower.example", "", "flourpower.example", "Pancakes"},
        {"Kitchen Stories | Pancakes", "", "kitchenstories.example", "Pancakes"},
        {"Fish - chips", "Site", "site.example", "Fish - chips"},
        {"Salt | Pepper | Site", "Site", "", "Salt | Pepper"},
        {"Recipe", "", "", "Recipe"},
        {"Site", "Site", "", "Site"},
        {" - Recipe", "", "", "- Recipe"},
    };
    for (const auto& c : cases) {
        const std::string page = std::string("<meta property=\"og:site_name\" content=\"") + c.site + "\"><h1>" + c.name
                                 + "</h1><h2>Ingredients</h2><ul><li>1 egg</li></ul>";
        auto r = ReadWebRecipe(page, *c.host != '\0' ? "https://" + std::string(c.host) + "/" : std::string());
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->recipe.name, c.expected) << c.name;
    }

    // The host comes from the page's address when the caller gives none.
    const std::string page = "<link rel=\"canonical\" href=\"https://www.godt.example/x\"><h1>Lapskaus - Godt</h1>"
                             "<h2>Ingredienser</h2><ul><li>500 g kj\xC3\xB8tt</li></ul>";
    auto r = ReadWebRecipe(page);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Lapskaus");
    r = ReadWebRecipe(page, "https://other.example/lapskaus");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->recipe.name, "Lapskaus - Godt");
}

TEST(WebImport, AppendsTheWholeRecordOrNothing)
{
    test::TempFolder dir;
    const std::string own =
        "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\n"
        "Accessories\r\n[NAMN]\r\n";
    dir.write("BOOK.TXT", own);
    dir.write("typer.txt", "Accessories\r\nDesserts\r\n");

    auto report = ImportWebRecipe(dir.path(), "BOOK.TXT", Web("outside-1252.html"), "https://pl.example/zurek");
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report->name, "Zurek z kielbasa");
    EXPECT_EQ(report->message, "1 recipe imported: \"Zurek z kielbasa\". 4 letters that a cookbook cannot hold were "
                               "replaced by the closest letter. 3 characters that a cookbook cannot hold were "
                               "replaced by \"?\".");
    EXPECT_EQ(report->closest, 4u);
    auto read = ReadWebRecipe(Web("outside-1252.html"), "https://pl.example/zurek");
    ASSERT_TRUE(read.ok());
    // The trailing name tag starts the record.
    EXPECT_EQ(dir.read("BOOK.TXT"), own + book::RecordBodyBytes(read->recipe));
    EXPECT_EQ(read->recipe.method.back(), "https://pl.example/zurek");
    EXPECT_EQ(read->closest, 4u);

    // The same page again: the cookbook holds the recipe, which is skipped.
    const std::string once = dir.read("BOOK.TXT");
    report = ImportWebRecipe(dir.path(), "BOOK.TXT", Web("outside-1252.html"), "https://pl.example/zurek");
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->skipped, 1u);
    EXPECT_EQ(report->message,
              "0 recipes imported. 1 recipe already in the cookbook was skipped: \"Zurek z kielbasa\".");
    EXPECT_EQ(dir.read("BOOK.TXT"), once);

    // A recipe read from what the page shows says where.
    report = ImportWebRecipe(dir.path(), "BOOK.TXT", Web("visible-card.html"));
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report->message, "1 recipe imported: \"Lemon drizzle cake\" (read from the page's recipe card).");
    report = ImportWebRecipe(dir.path(), "BOOK.TXT", Web("visible-poorer.html"));
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report->message, "1 recipe imported: \"Tomato soup\" (ingredients and method read from the page's "
                               "recipe card).");

    // The book's own dish types decide.
    report = ImportWebRecipe(dir.path(), "BOOK.TXT", Web("jsonld-sections.html"));
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->message, "1 recipe imported: \"Apple pie\".");
    auto pie = ReadRecipe(dir.path(), "BOOK.TXT", "Apple pie");
    ASSERT_TRUE(pie.ok());
    EXPECT_EQ(pie->type, "Desserts");

    const std::string before = dir.read("BOOK.TXT");
    for (const std::string& page : {std::string("<html></html>"), Web("jsonld-alone.html").substr(0, 600)}) {
        auto refused = ImportWebRecipe(dir.path(), "BOOK.TXT", page);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code, ErrorCode::Refused);
        EXPECT_EQ(dir.read("BOOK.TXT"), before);
    }
}

TEST(WebImport, SavedPagesAreReadUpToTheirLimit)
{
    test::TempFolder dir;
    dir.write("page.html", Web("microdata.html"));
    auto bytes = ReadWebPageFile(dir / "page.html");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, Web("microdata.html"));

    dir.write("huge.html", std::string(kWebPageMaxBytes + 1, ' '));
    for (const char* name : {"huge.html", "missing.html", ""}) {
        auto refused = ReadWebPageFile(dir / name);
        ASSERT_FALSE(refused.ok()) << name;
        EXPECT_EQ(refused.error().code, ErrorCode::FileError);
    }
    EXPECT_TRUE(IsWebAddress("HTTPS://example.test"));
    EXPECT_TRUE(IsWebAddress("http://x"));
    EXPECT_FALSE(IsWebAddress("ftp://example.test"));
    EXPECT_FALSE(IsWebAddress("page.html"));
    EXPECT_FALSE(IsWebAddress("http:/"));
}
