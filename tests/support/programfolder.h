/*
 * Builds a throwaway program folder in a QTemporaryDir, which deletes it when the object goes. The
 * constructor copies the assets tree, then the .gif and .bmp files of the build folder when one is
 * configured. The helpers read, write and test files by name relative to that folder.
 */
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pottiva::test {

// A temporary program folder filled with the shipped files (and the built
// pictures, when the build folder has them), for window tests.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withAssets = true)
    {
        if (withAssets) {
            // The temporary folder already exists, so the recursive copy puts the assets' contents
            // inside it.
            copyTree(POTTIVA_ASSETS_DIR);
#ifdef POTTIVA_PROGRAM_DIR
            // The pictures drawn at build time.
            for (const auto& e : std::filesystem::directory_iterator(POTTIVA_PROGRAM_DIR)) {
                const auto ext = e.path().extension().string();
                // skip_existing lets a picture already copied from the assets win over the built
                // one of the same name.
                if (ext == ".gif" || ext == ".bmp")
                    std::filesystem::copy_file(e.path(), path() / e.path().filename(),
                                               std::filesystem::copy_options::skip_existing);
            }
#endif
        }
    }
    std::filesystem::path path() const
    {
        return m_dir.path().toStdString();
    }
    QString qpath(const QString& name = {}) const
    {
        // An empty name gives the folder itself.
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        // Creates no subfolders, so the name must be in a folder that exists.
        std::ofstream f(path() / name, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const
    {
        std::ifstream f(path() / name, std::ios::binary);
        // A missing file yields an empty string rather than an error.
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const
    {
        return std::filesystem::exists(path() / name);
    }

private:
    void copyTree(const std::filesystem::path& from)
    {
        std::filesystem::copy(from, path(), std::filesystem::copy_options::recursive);
        std::error_code ec;
        std::filesystem::remove(path() / ".gitattributes", ec);
    }
    QTemporaryDir m_dir;
};

}  // namespace pottiva::test
