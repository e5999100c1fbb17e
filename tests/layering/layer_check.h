// The layering check: the table of allowed include arrows between source folders and the
// search for "#include" lines under engine/ and game/ that point against it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layertest {

// Folder ("engine/core") to the folders its files may include ("*" entries already expanded).
using TLayerTable = std::map<std::string, std::set<std::string>>;

// Reads the table's text; false with a message naming the line when a line is malformed or
// names a folder that has no line of its own.
bool ParseLayerTable(const std::string& text, TLayerTable& table, std::string& error);

// One line per include under root/engine and root/game that the table does not allow:
// "engine/core/x.cpp:12: engine/core -> engine/ui", or "... unknown folder" for a source or
// included folder without a line in the table.
std::vector<std::string> FindLayerViolations(const std::filesystem::path& root, const TLayerTable& table);

} // namespace layertest
