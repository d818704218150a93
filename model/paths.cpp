/*
 * Small path helpers built on std::filesystem; each failure comes back as an error code instead of
 * an exception, and MakeFolder turns it into a reason text.
 */
#include "model/paths.h"

#include <filesystem>
#include <system_error>

#include "model/file_bytes.h"

namespace tulvarine {

void StripTrailingBackslash(std::string& path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
}

void StripTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path += '/';
    path.append(name);
    return path;
}

bool IsSamePlace(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    // An error, such as either path being missing, counts as not the same place.
    return !error && same;
}

bool CanListFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::directory_iterator listing(path, error);
    return !error;
}

bool MakeFolder(const std::string& path, std::string* reason) {
    std::error_code error;
    std::filesystem::create_directory(path, error);
    // create_directory reports no error for a folder that already exists, so is_directory settles
    // whether the path is really a folder now.
    if (!error && std::filesystem::is_directory(path, error)) return true;
    if (reason) *reason = error ? ErrorText(error.value()) : std::string("a file of that name is in the way");
    return false;
}

}  // namespace tulvarine
