// The folders of src/ form layers: an include between two folders goes one way
// only (the composition in src/app, which knows every folder, may be included
// from anywhere), and the engine never includes a window header. A folder is
// the first path component under src/; src/script/commands counts as part of
// script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path kSource = fs::path(QV_SOURCE_DIR).lexically_normal();

struct Include {
    bool quoted;
    std::string name;
};

std::vector<Include> IncludesOf(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, directive))
            includes.push_back({match[1] == "\"", match[2]});
    return includes;
}

// Where the compiler finds a quoted include of ours: beside the file, then under src/.
fs::path Resolve(const fs::path& from, const std::string& name)
{
    for (const fs::path& base : {from.parent_path(), kSource}) {
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate))
            return candidate;
    }
    return {};
}

std::string FolderOf(const fs::path& file) { return file.lexically_relative(kSource).begin()->string(); }

std::vector<fs::path> SourceFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path().lexically_normal());
    }
    return files;
}

std::vector<std::string> Lines(const char* listFile)
{
    std::vector<std::string> lines;
    std::ifstream in(listFile);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Folder edges, each with the first include that makes it.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

Graph FolderGraph()
{
    Graph graph;
    for (const fs::path& file : SourceFiles()) {
        for (const Include& include : IncludesOf(file)) {
            if (!include.quoted)
                continue;
            const fs::path target = Resolve(file, include.name);
            if (target.empty())
                continue;
            const std::string from = FolderOf(file);
            const std::string to = FolderOf(target);
            if (from != to && to != "app")
                graph[from].try_emplace(to, file.lexically_relative(kSource).string() + " includes " + include.name);
        }
    }
    return graph;
}

// A cycle through the graph as its chain of includes, or empty.
std::string FindCycle(const Graph& graph)
{
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::Open;
        path.push_back(folder);
        if (const auto edges = graph.find(folder); edges != graph.end()) {
            for (const auto& [next, evidence] : edges->second) {
                const auto mark = marks.find(next);
                if (mark == marks.end()) {
                    if (visit(next))
                        return true;
                } else if (mark->second == Mark::Open) {
                    std::ostringstream text;
                    for (auto step = std::find(path.begin(), path.end(), next); step != path.end(); ++step) {
                        const std::string& to = step + 1 == path.end() ? next : *(step + 1);
                        text << *step << " -> " << to << " (" << graph.at(*step).at(to) << ")\n";
                    }
                    cycle = text.str();
                    return true;
                }
            }
        }
        marks[folder] = Mark::Done;
        path.pop_back();
        return false;
    };
    for (const auto& [folder, edges] : graph)
        if (!marks.count(folder) && visit(folder))
            break;
    return cycle;
}

bool IsWindowHeader(const std::string& name, const std::vector<std::string>& windowDirs)
{
    if (name.rfind("QtGui/", 0) == 0 || name.rfind("QtWidgets/", 0) == 0)
        return true;
    for (const std::string& dir : windowDirs)
        if (fs::is_regular_file(fs::path(dir) / name))
            return true;
    return false;
}

TEST(IncludeGraphTest, FindsACycleWhereThereIsOne)
{
    const Graph graph{{"a", {{"b", "a.h includes b/b.h"}}},
                      {"b", {{"c", "b.h includes c/c.h"}}},
                      {"c", {{"a", "c.h includes a/a.h"}}}};
    EXPECT_EQ(FindCycle(graph), "a -> b (a.h includes b/b.h)\nb -> c (b.h includes c/c.h)\n"
                                "c -> a (c.h includes a/a.h)\n");
    EXPECT_EQ(FindCycle({{"a", {{"b", ""}}}, {"c", {{"b", ""}}}}), "");
}

TEST(IncludeGraphTest, FoldersIncludeEachOtherOneWayOnly)
{
    const Graph graph = FolderGraph();
    ASSERT_FALSE(graph.empty()) << "no includes found under " << kSource;
    EXPECT_EQ(FindCycle(graph), "");
}

TEST(IncludeGraphTest, EngineSourcesIncludeNoWindowHeader)
{
    const std::vector<std::string> windowDirs = Lines(QV_WINDOW_HEADER_DIRS);
    ASSERT_FALSE(windowDirs.empty());
    std::vector<fs::path> pending;
    for (const std::string& source : Lines(QV_ENGINE_SOURCES)) {
        const fs::path file = fs::path(source).lexically_normal();
        if (file.lexically_relative(kSource).begin()->string() != "..")
            pending.push_back(file);
    }
    ASSERT_FALSE(pending.empty());
    // Every file an engine source reaches, with the engine source that reaches it.
    std::map<fs::path, fs::path> reached;
    for (const fs::path& file : pending)
        reached.emplace(file, file);
    while (!pending.empty()) {
        const fs::path file = pending.back();
        pending.pop_back();
        for (const Include& include : IncludesOf(file)) {
            if (IsWindowHeader(include.name, windowDirs)) {
                ADD_FAILURE() << file.lexically_relative(kSource).string() << " includes " << include.name
                              << " (reached from " << reached.at(file).lexically_relative(kSource).string() << ")";
                continue;
            }
            const fs::path target = include.quoted ? Resolve(file, include.name) : fs::path();
            if (!target.empty() && reached.emplace(target, reached.at(file)).second)
                pending.push_back(target);
        }
    }
}
} // namespace
