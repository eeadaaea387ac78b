// uitc: compiles UI tree sources into the "uit" and "uib" resources.
//   uitc --out <dir>/<name> [--scale <rules>] [--screen <W>x<H>] [--buttons <rules>] <source.ui>...
// With --scale the tree is that of a larger screen: the pixel values the
// rules name are multiplied (ui_tree_scaling.h). With --screen the windows
// are laid out on a screen of that size and sibling frames shown together
// must keep apart. With --buttons a hint that would take a button's tap
// fails the build (ui_tree_buttons.h).
// writes <dir>/<name>.uit and <dir>/<name>.uib; the sources are read in the
// order given. Errors name the file and line and fail with exit code 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/uitc/ui_tree_source.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Reads a rules file into `rules` (scaling or buttons); false once it has
// said why not.
template <class Rules>
bool ReadRules(const std::string& path, Rules* rules)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !rules->Parse(path, text.str(), &error)) {
        std::cerr << (in ? error : path + ": cannot be read") << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string scaleRules;
    int screenWidth = 0, screenHeight = 0;
    std::string buttonRules;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            scaleRules = argv[++i];
        } else if (arg == "--screen" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &screenWidth, &screenHeight) != 2 || screenWidth <= 0 ||
                screenHeight <= 0) {
                std::cerr << "--screen takes <width>x<height>, not \"" << argv[i] << "\"\n";
                return 1;
            }
        } else if (arg == "--buttons" && i + 1 < argc) {
            buttonRules = argv[++i];
        } else {
            sources.push_back(arg);
        }
    }
    if (out.empty() || sources.empty()) {
        std::cerr
            << "usage: uitc --out <dir>/<name> [--scale <rules>] [--screen <W>x<H>] [--buttons <rules>] "
               "<source.ui>...\n";
        return 1;
    }
    UiTreeSource tree;
    std::string error;
    if (screenWidth > 0)
        tree.LayOutOn(screenWidth, screenHeight);
    if (!scaleRules.empty()) {
        UiTreeScaling scaling;
        if (!ReadRules(scaleRules, &scaling))
            return 1;
        tree.ScaleBy(scaling);
    }
    if (!buttonRules.empty()) {
        UiTreeButtons buttons;
        if (!ReadRules(buttonRules, &buttons))
            return 1;
        tree.CheckButtonsBy(buttons);
    }
    for (const std::string& source : sources) {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::cerr << source << ": cannot be read\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!tree.AddFile(std::filesystem::path(source).filename().string(), text.str(), &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::vector<uint8_t> pool;
    std::vector<uint8_t> table;
    if (!tree.Compile(&pool, &table, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    if (!WriteFile(out + ".uit", pool) || !WriteFile(out + ".uib", table)) {
        std::cerr << out << ": cannot be written\n";
        return 1;
    }
    return 0;
}
