# `cpack -G DEB` in the build folder: a Debian package of what `cmake
# --install` puts under /usr. Its Depends come from the libraries the
# programs link (dpkg-shlibdeps): Qt 6, libcurl and the C++ runtime.
set(CPACK_PACKAGE_NAME pottiva)
set(CPACK_PACKAGE_VENDOR "The Pottiva developers")
set(CPACK_PACKAGE_CONTACT "The Pottiva developers <packages@pottiva.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.pottiva.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop cookbook with recipe search and weekly menus")
# Lines as Debian shows them: under 80 columns, a blank line between paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Pottiva keeps cookbooks of recipes as plain text files and works with\n"
  "them in one main window: browse a cookbook laid out like a printed book,\n"
  "search recipes by dish type, cooking time and ingredients, ask what the\n"
  "fridge allows, look up nutrition values, plan a week's dinners, print,\n"
  "keep drink recipes, import Meal-Master files, export HTML and share\n"
  "recipes through an FTP server.\n"
  "\n"
  "Each user keeps their own cookbooks in ~/.local/share/pottiva, filled\n"
  "from the shipped cookbook on first start. The command pottiva-cli does\n"
  "the same work from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out in Arial, Times New Roman and the old 8-point dialog
# face, and the program sets Liberation's metric twins of them: without the
# fonts the desktop's wider faces cut the captions short.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
