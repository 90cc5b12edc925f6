/*
 * Defines WindowName, a typed wrapper around a string literal that names a window, and the fixed
 * set of names windows are registered and opened by. Because the constructor is explicit, a plain
 * string cannot be passed where a WindowName is expected. The constants are inline constexpr, so
 * each name is one object shared by every translation unit and can stand in constant tables such
 * as the welcome screen's areas.
 */
#pragma once

// The names windows are opened by.

#include <QString>

namespace pottiva {

// The name a window is opened by. Only the constants below exist, so a
// misspelt name does not compile.
class WindowName {
public:
    // Only the pointer is stored, so the text must outlive the object, as string literals do.
    constexpr explicit WindowName(const char* text) : m_text(text) { }
    // Converted as Latin-1 at each call, so a name must be single-byte text; c_str hands out the
    // stored pointer unchanged.
    QString text() const { return QString::fromLatin1(m_text); }
    constexpr const char* c_str() const { return m_text; }

private:
    const char* m_text;
};

namespace window {
// The text of each constant is the same as its identifier.
inline constexpr WindowName recept{"recept"};
inline constexpr WindowName Visa{"Visa"};
inline constexpr WindowName visabild{"visabild"};
inline constexpr WindowName NyttRecept{"NyttRecept"};
inline constexpr WindowName RedigeraRecept{"RedigeraRecept"};
inline constexpr WindowName nytyp{"nytyp"};
inline constexpr WindowName listan{"listan"};
inline constexpr WindowName frmAdd{"frmAdd"};
inline constexpr WindowName Valj{"Valj"};
inline constexpr WindowName frmWhereDownload{"frmWhereDownload"};
inline constexpr WindowName frmWhereImport{"frmWhereImport"};
inline constexpr WindowName frmBackup{"frmBackup"};
inline constexpr WindowName MealMasterImport{"MealMasterImport"};
inline constexpr WindowName ImportCookbook{"ImportCookbook"};
inline constexpr WindowName WebImport{"WebImport"};
inline constexpr WindowName OtherProgramImport{"OtherProgramImport"};
inline constexpr WindowName OtherProgramImportRun{"OtherProgramImportRun"};
inline constexpr WindowName MealMasterExport{"MealMasterExport"};
inline constexpr WindowName MealMasterExportBook{"MealMasterExportBook"};
inline constexpr WindowName HtmlExport{"HtmlExport"};
inline constexpr WindowName Sok{"Sok"};
inline constexpr WindowName kylen{"kylen"};
inline constexpr WindowName Indx{"Indx"};
inline constexpr WindowName cal{"cal"};
inline constexpr WindowName RecipeNutrition{"RecipeNutrition"};
inline constexpr WindowName frmMenu{"frmMenu"};
inline constexpr WindowName SkrivUt{"SkrivUt"};
inline constexpr WindowName frmShopping{"frmShopping"};
inline constexpr WindowName drinkar{"drinkar"};
inline constexpr WindowName VisaDrink{"VisaDrink"};
inline constexpr WindowName nydrink{"nydrink"};
inline constexpr WindowName editdrink{"editdrink"};
inline constexpr WindowName frmDownload{"frmDownload"};
inline constexpr WindowName DownloadStart{"DownloadStart"};
inline constexpr WindowName frmUpload{"frmUpload"};
}  // namespace window

}  // namespace pottiva
