// Where asset files are found and where the app may write.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();
    // The app's asset folder; assets are always found there, whatever the search path says.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return _assetRoot; }
    // Empty entries are dropped: they would mean the working folder.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Empty unless set: the desktop game writes nothing, and a shared folder such as the system's
    // temporary one must never end up on the search path, where any file could stand in for a
    // missing asset.
    void setWritablePath(const std::string& dir) { _writablePath = dir; }
    const std::string& getWritablePath() const { return _writablePath; }
    // Full path of an asset name, or "" when no such file exists. Names that try to leave the
    // asset folder ("..", absolute paths) are refused.
    std::string fullPathFor(const std::string& name) const;
    // Whole file contents, or nothing when it cannot be read.
    std::optional<std::vector<unsigned char>> readFile(const std::string& name) const;

private:
    FileUtils();
    std::string _assetRoot;
    std::string _writablePath;
    std::vector<std::string> _searchPaths;
};

}  // namespace eng
