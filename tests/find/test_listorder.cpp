/*
 * Checks how names are ordered for lists under the C locale and under a Latin order.
 * CompareForList is checked on pairs taken both ways, SortForList is checked to keep equal names
 * in their input order, and ListLocaleOfEnvironment is checked to pick the order from the
 * environment. Env sets or clears a variable and restores it when its scope ends, so the nested
 * scopes in the last test undo their changes in reverse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "find/listorder.h"

using namespace pottiva;
using Names = std::vector<std::string>;

namespace {

int Sign(int v)
{
    // Reduces any comparison result to -1, 0 or 1, so a result of 7 gives 1 - 0 = 1 and the rows
    // need not fix the size CompareForList returns.
    return (v > 0) - (v < 0);
}

// Sets an environment variable for one scope.
class Env {
public:
    Env(const char* name, const char* value) : m_name(name)
    {
        // An absent variable leaves m_old empty, and the destructor then unsets the variable
        // instead of restoring it.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Env()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(ListOrder, CompareUnderEitherLocale)
{
    struct Case {
        const char* a;
        const char* b;
        int c;  // under the C locale
        int latin;  // under the common Latin order
    };
    const Case cases[] = {
        {"apple", "Banana", -1, -1},
        {"Soup", "soup", 0, 0},
        {"Apple pie", "Applesauce", -1, -1},
        {"10 soup", "9 soup", -1, -1},
        {"Soup", "Soup 2", -1, -1},
        // Accented letters: after z by their code, or beside their letter.
        {"\xC4pple", "Banana", 1, -1},
        {"\xC4PPLE", "\xE4pple", 0, 0},
        {"resume", "r\xE9sum\xE9", -1, -1},
        {"r\xE9sum\xE9", "resv", 1, -1},
        {"\x8Aoup", "toast", 1, -1},
        // Signs before digits and letters in the Latin order, by code in C.
        {"~x", "a", 1, -1},
        {"_x", "-x", 1, -1},
        {"\x80 5", "\xE9", 1, -1},
        {"co\xADop", "coop", 1, 0},
        {"Stra\xDF"
         "e",
         "Strasse", 1, 1},
        {"Stra\xDF"
         "e",
         "Strat", 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareForList(c.a, c.b, ListLocale::C)), c.c) << c.a << " / " << c.b;
        // The reversed pair must give the opposite sign, so each row also checks that the
        // comparison is antisymmetric, and a 0 row stays 0.
        EXPECT_EQ(Sign(CompareForList(c.b, c.a, ListLocale::C)), -c.c) << c.b << " / " << c.a;
        EXPECT_EQ(Sign(CompareForList(c.a, c.b, ListLocale::Latin)), c.latin) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareForList(c.b, c.a, ListLocale::Latin)), -c.latin) << c.b << " / " << c.a;
    }
}

TEST(ListOrder, SortKeepsAlikeNamesInTheirOrder)
{
    for (ListLocale locale : {ListLocale::C, ListLocale::Latin}) {
        Names names{"soup", "Apple", "Soup", "apple", "b", "soup"};
        SortForList(names, locale);
        // Names that compare equal keep the order they came in, so the first "soup" stays ahead of
        // "Soup".
        EXPECT_EQ(names, (Names{"Apple", "apple", "b", "soup", "Soup", "soup"}));
    }
    Names accented{"\xC4pple", "Zucchini", "apple"};
    SortForList(accented, ListLocale::C);
    EXPECT_EQ(accented, (Names{"apple", "Zucchini", "\xC4pple"}));
    SortForList(accented, ListLocale::Latin);
    EXPECT_EQ(accented, (Names{"apple", "\xC4pple", "Zucchini"}));
}

TEST(ListOrder, LocaleFromTheEnvironment)
{
    Env all("LC_ALL", nullptr);
    Env numeric("LC_NUMERIC", nullptr);
    {
        Env lang("LANG", nullptr);
        EXPECT_EQ(ListLocaleOfEnvironment(), ListLocale::C);
    }
    {
        Env lang("LANG", "C.UTF-8");
        EXPECT_EQ(ListLocaleOfEnvironment(), ListLocale::C);
    }
    {
        Env lang("LANG", "sv_SE.UTF-8");
        EXPECT_EQ(ListLocaleOfEnvironment(), ListLocale::Latin);
        // LC_ALL is set while LANG is still set and takes precedence over it; it is destroyed
        // first, and LANG is then restored.
        Env over("LC_ALL", "POSIX");
        EXPECT_EQ(ListLocaleOfEnvironment(), ListLocale::C);
    }
}
