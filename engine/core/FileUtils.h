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
    // Whole file contents, or nothing when it is missing, cannot be read, is over its kind's
    // size limit or finds no memory; `why` then says which ("missing" for no such file).
    std::optional<std::vector<unsigned char>> readFile(const std::string& name, std::string* why = nullptr) const;
    // The same by path, for threads that must not look at the search paths; false with `why`.
    static bool readPath(const std::string& path, std::vector<unsigned char>& data, std::string& why);
    // The most a file of each kind may hold, by its extension: far above any asset shipped (the
    // largest picture is 0.2 MB, the largest particle file 3 KB, the largest font 0.3 MB), low
    // enough that a wrong file cannot take the memory: pictures 64 MB, particle and other
    // property lists 8 MB, fonts 32 MB, anything else 16 MB.
    static size_t sizeLimitFor(const std::string& name);

private:
    FileUtils();
    std::string _assetRoot;
    std::string _writablePath;
    std::vector<std::string> _searchPaths;
};

}  // namespace eng
