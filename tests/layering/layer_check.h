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

// The folders whose files build a level (the restaurants' and the ship's objects, guests, seats,
// queues, scores and lessons): they read their content files through the one reader
// (game/framework/build_read.h) and never through the XML library, the INI tables or the
// content numbers themselves.
inline constexpr const char* kLevelBuilderFolders[] = {"game/restaurant", "game/pirate"};

// One line per read in the text that bypasses the reader ("<name>:<line>: <what it calls>"): an
// include of the XML library, the engine's XML glue, the INI tables or the number readers, or a
// call that reads an element or a value by itself.
std::vector<std::string> FindBypassingReads(const std::string& name, const std::string& text);

// The same for every source file of the level builders' folders under root.
std::vector<std::string> FindBuilderBypasses(const std::filesystem::path& root);

} // namespace layertest
