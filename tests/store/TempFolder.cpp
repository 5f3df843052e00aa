/*
 * Creates a uniquely named folder with mkdtemp and deletes it recursively; after a failed creation
 * fPath stays empty and nothing is deleted.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kolvex-store-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr)
        fPath = buffer.data();
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!fPath.empty())
        std::filesystem::remove_all(fPath, ignored);
}
