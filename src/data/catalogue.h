#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

inline constexpr std::string_view kCatalogueFile = "bocker.txt";

struct BookEntry {
    std::string title;  // display name
    std::string file;  // plain file name in the program folder

    bool operator==(const BookEntry&) const = default;
};

struct Catalogue {
    std::vector<BookEntry> entries;  // file order
    // The display name of the entry whose file name is the current cookbook
    // file, when there is one.
    std::optional<std::string> currentTitle;
};

struct NewBookDefaults {
    std::string title;
    std::string file;
};

// Longest file name a new book may have.
inline constexpr std::size_t kMaxBookFileName = 12;

Result<Catalogue> ReadCatalogue(const fs::path& folder, std::string_view currentFile);
// The file of the first entry with exactly that display name; NotFound otherwise.
Result<std::string> FindBookFile(const fs::path& folder, std::string_view title);
// Refuses a file name that exists in the folder or that is no plain file name;
// otherwise appends the entry and creates the cookbook empty.
Result<void> AddBook(const fs::path& folder, std::string_view title, std::string_view file);
// Applies the refusals of the chooser first (one book must remain, the
// standard book stays), then rewrites the catalogue without the entry and
// deletes the book's file.
Result<void> DeleteBook(const fs::path& folder, std::string_view title);
// Writes the session settings with the book's file, keeping the tips flag
// the file holds, and returns that file, which becomes the current cookbook.
Result<std::string> ChooseBook(const fs::path& folder, std::string_view title);

// A window writes to the cookbook it was opened on; NotFound, with a message
// that says so, when that book's file has gone meanwhile.
Result<void> CheckBookStillThere(const fs::path& folder, std::string_view file);

// n is the number of entries when the new-book window opens.
NewBookDefaults DefaultNewBook(std::size_t n);
bool IsStandardBook(std::string_view title);
// The chooser's refusals in the order it checks them; `count` is the number
// of books in its list.
Result<void> CheckDeleteBook(std::size_t count, std::string_view title);
// A file name that stays inside the program folder and that every platform
// can hold; the message says what is wrong.
Result<void> CheckBookFileName(std::string_view file);
// The same without the length limit: books listed before the limit existed.
Result<void> CheckPlainFileName(std::string_view file);

}  // namespace pottiva
