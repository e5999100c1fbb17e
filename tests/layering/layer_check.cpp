// The layering check: table parsing and the include scan.
#include "layering/layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layertest {

namespace {

// The order decides ties. LayerIncludedFolder stops at the first tree with a line for the name, so
// when both "engine/ui" and "game/ui" are in the table, an include of "ui/..." counts as the
// engine's.
constexpr const char* kLayerTrees[] = {"engine", "game"};

std::string LayerTrim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    // Blank text has to leave here, because substr throws when it starts at npos.
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin);
}

// The table folder of an include's first path component: the engine's folder of that name,
// else the game's; empty when neither has a line.
std::string LayerIncludedFolder(const std::string& component, const TLayerTable& table)
{
    for (const char* tree : kLayerTrees)
        if (const std::string folder = std::string(tree) + "/" + component; table.count(folder))
            return folder;
    return {};
}

} // namespace

bool ParseLayerTable(const std::string& text, TLayerTable& table, std::string& error)
{
    table.clear();
    std::map<std::string, std::vector<std::string>> written;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. Skipped lines still
        // count, so error numbers match the text.
        line = LayerTrim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const size_t colon = line.find(':');
        const std::string folder = LayerTrim(line.substr(0, colon));
        if (colon == std::string::npos || folder.find('/') == std::string::npos || written.count(folder)) {
            error = "line " + std::to_string(number) + ": expected one \"<tree>/<folder>: <folders>\" per folder";
            return false;
        }
        std::istringstream targets(line.substr(colon + 1));
        // Creates the entry even when nothing follows the colon, so such a folder counts as known
        // and may include only itself.
        std::vector<std::string>& list = written[folder];
        for (std::string target; targets >> target;)
            list.push_back(target);
    }
    for (const auto& [folder, targets] : written) {
        std::set<std::string>& allowed = table[folder];
        allowed.insert(folder);
        for (const std::string& target : targets) {
            if (target.size() > 2 && target.ends_with("/*")) {
                const std::string tree = target.substr(0, target.size() - 1);
                for (const auto& [other, unused] : written)
                    if (other.starts_with(tree))
                        allowed.insert(other);
            } else if (written.count(target)) {
                allowed.insert(target);
            } else {
                error = folder + " names " + target + ", which has no line of its own";
                return false;
            }
        }
    }
    return true;
}

std::vector<std::string> FindLayerViolations(const std::filesystem::path& root, const TLayerTable& table)
{
    // Captures the first component of a quoted path: "core/log.h" gives "core". Angle-bracket
    // includes and quoted names without a slash do not match and are passed over.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/)");
    std::vector<std::string> violations;
    for (const char* tree : kLayerTrees) {
        const std::filesystem::path base = root / tree;
        // The directory iterator would throw on a missing tree, so a root with just one of the two
        // can still be scanned.
        if (!std::filesystem::is_directory(base))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::filesystem::path inTree = entry.path().lexically_relative(base);
            const std::string file = std::string(tree) + "/" + inTree.generic_string();
            // Deeper folders count as their top one: engine/core/a/b.h belongs to "engine/core".
            const std::string from = std::string(tree) + "/" + inTree.begin()->string();
            const auto allowed = table.find(from);
            if (allowed == table.end()) {
                // Reported once per file, whose includes then go unread, as there is no allowed
                // set to hold them against.
                violations.push_back(file + ": " + from + " is an unknown folder");
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            for (int number = 1; std::getline(in, line); ++number) {
                if (!std::regex_search(line, match, include))
                    continue;
                const std::string to = LayerIncludedFolder(match[1].str(), table);
                const std::string where = file + ":" + std::to_string(number) + ": ";
                if (to.empty())
                    violations.push_back(where + match[1].str() + " is an unknown folder");
                else if (!allowed->second.count(to))
                    violations.push_back(where + from + " -> " + to);
            }
        }
    }
    // Directory order is unspecified, and callers compare the list exactly. The sort is by text,
    // so ":10:" comes before ":9:".
    std::sort(violations.begin(), violations.end());
    return violations;
}

std::vector<std::string> FindBypassingReads(const std::string& name, const std::string& text)
{
    // The alternatives are, in order: an include of a bypassed header, a qualified number reader
    // call, an element method called through "->" or ".", and a TIni variable constructed with
    // parentheses.
    static const std::regex bypass(
        R"re((#\s*include\s*[<"](tinyxml\.h|fs/xml\.h|fs/ranged_number\.h|framework/ini\.h)[>"])|)re"
        R"re(\b((contentNumber|rangedNumber)::(Int|Float|Vec2|Point|Points|PointList|Color|Number|Numbers)\s*\()|)re"
        R"re(((->|\.)\s*(Attribute|QueryIntAttribute|QueryFloatAttribute|QueryDoubleAttribute|FirstAttribute|)re"
        R"re(FirstChildElement|NextSiblingElement|FirstChild|RootElement|GetText|ValueStr)\s*\()|)re"
        R"re(\bTIni\s+\w+\s*\()re");
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Drops a trailing comment so that a call merely mentioned there is not reported. The
        // result needs a name because match points into it until match.str() has copied the text.
        const std::string code = line.substr(0, line.find("//"));
        // Takes the first match, so a line with several reads gives one entry.
        if (std::regex_search(code, match, bypass))
            found.push_back(name + ":" + std::to_string(number) + ": " + match.str());
    }
    return found;
}

std::vector<std::string> FindBuilderBypasses(const std::filesystem::path& root)
{
    std::vector<std::string> found;
    for (const char* folder : kLevelBuilderFolders) {
        // There is no is_directory test as in FindLayerViolations: a missing builder folder throws
        // instead of passing as one without findings.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::vector<std::string> lines =
                FindBypassingReads(entry.path().lexically_relative(root).generic_string(), text.str());
            found.insert(found.end(), lines.begin(), lines.end());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace layertest
