// Builds the built-in text table from its readable source.
//
// Source format (data/text_table.txt), one line at a time:
//   # ...              a comment (only at the start of a line)
//   @TEXT_NAME         starts a section
//   @@TEXT_NAME        a restore point of its own at the next item, inside the current section
//   "text"             an item: the text between the quotes (blanks and commas kept; "" is empty)
//   text               an item: the whole line; it may not start or end with a blank
//   <maps/NN_name.txt  a grid-map drawing (tools/map_drawing.h), path relative to the source's
//                      folder: its size n and its packed cells (GridMapBits) as number items
//   (blank line)       ignored
// Items are written in UTF-8; each character must have a code page 437 glyph.
//
// Output: a .cpp with the stored block (items separated by commas, quoted where they start or
// end with a blank or hold a comma, a comma after the last item) and the restore points, and a
// header with enum TextSection.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "kit/grid_map_bits.h"
#include "map_drawing.h"

namespace {

struct Section {
    std::string name;
    size_t restore_point = 0;
    int items = 0;
};

[[noreturn]] void fail(const std::string& where, const std::string& why) {
    std::cerr << where << ": " << why << "\n";
    std::exit(1);
}

std::string stored_form(const std::string& item, const std::string& where) {
    if (item.find('"') != std::string::npos) fail(where, "an item may not hold a double quote");
    bool quote = item.find(',') != std::string::npos ||
                 (!item.empty() && (item.front() == ' ' || item.back() == ' '));
    return quote ? "\"" + item + "\"," : item + ",";
}

std::string cpp_bytes(const std::string& block) {
    std::ostringstream out;
    int column = 0;
    for (unsigned char c : block) {
        if (column == 0) out << "    \"";
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c >= 32 && c < 127) {
            out << c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out << buf;
        }
        if (++column >= 80) {
            out << "\"\n";
            column = 0;
        }
    }
    if (column) out << "\"\n";
    return out.str();
}

// A drawing's items: its size, then the packed cells. A malformed drawing stops the build.
std::vector<std::string> map_items(const std::filesystem::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(where, "cannot open the map drawing " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto drawing = lm::read_map_drawing(text.str());
    if (auto* why = std::get_if<std::string>(&drawing)) fail(path.string(), *why);
    const auto& square = std::get<lm::GridMapSquare>(drawing);
    std::vector<std::string> items = {std::to_string(square.size())};
    for (uint8_t byte : lm::pack_grid_map_bits(square)) items.push_back(std::to_string(byte));
    return items;
}

// Leaves an output that already holds the content untouched, so that a change to the table's
// items does not rebuild every file that includes the list of sections.
void write_if_changed(const std::string& path, const std::string& content) {
    std::ifstream old(path, std::ios::binary);
    std::ostringstream held;
    if (old) held << old.rdbuf();
    if (old && held.str() == content) return;
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) fail(path, "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("text_table_gen", "usage: text_table_gen SOURCE OUT.cpp OUT.h");
    std::ifstream in(argv[1]);
    if (!in) fail(argv[1], "cannot open");

    std::vector<Section> sections;
    std::string block;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        std::string where = std::string(argv[1]) + ":" + std::to_string(line_number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@@", 0) == 0) {
            if (sections.empty()) fail(where, "restore point outside a section");
            sections.push_back({line.substr(2), block.size(), -1});
            continue;
        }
        if (line[0] == '@') {
            sections.push_back({line.substr(1), block.size(), 0});
            continue;
        }
        if (sections.empty()) fail(where, "item before the first section");
        auto add_item = [&](const std::string& stored) {
            block += stored;
            for (auto it = sections.rbegin(); it != sections.rend(); ++it)
                if (it->items >= 0) {
                    ++it->items;
                    break;
                }
        };
        if (line[0] == '<') {
            const auto path = std::filesystem::path(argv[1]).parent_path() / line.substr(1);
            for (const std::string& item : map_items(path, where)) add_item(stored_form(item, where));
            continue;
        }
        std::string item;
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
            item = line.substr(1, line.size() - 2);
        } else {
            if (line.front() == ' ' || line.back() == ' ')
                fail(where, "an item that starts or ends with a blank must be quoted");
            item = line;
        }
        auto cp437 = lm::utf8_to_cp437(item, true);
        if (!cp437) fail(where, "a character without a code page 437 glyph");
        add_item(stored_form(*cp437, where));
    }

    std::ostringstream cpp;
    cpp << "// Generated from data/text_table.txt by text_table_gen; do not edit.\n"
        << "#include \"kit/text_table.h\"\n\nnamespace lm {\nnamespace {\n"
        << "constexpr char BLOCK[] =\n" << cpp_bytes(block) << "    ;\n"
        << "constexpr uint32_t RESTORE_POINTS[] = {";
    for (auto& s : sections) cpp << s.restore_point << ", ";
    cpp << "};\nconstexpr const char* NAMES[] = {";
    for (auto& s : sections) cpp << "\"" << s.name << "\", ";
    cpp << "};\n}  // namespace\n\n"
        << "std::string_view text_table_block() { return {BLOCK, sizeof BLOCK - 1}; }\n"
        << "uint32_t text_section_restore_point(TextSection s) { return RESTORE_POINTS[s]; }\n"
        << "const char* text_section_name(TextSection s) { return NAMES[s]; }\n"
        << "}  // namespace lm\n";

    write_if_changed(argv[2], cpp.str());

    std::ostringstream h;
    h << "// Generated from data/text_table.txt by text_table_gen; do not edit.\n#pragma once\n\n"
      << "namespace lm {\n\nenum TextSection : int {\n";
    for (auto& s : sections) h << "    " << s.name << ",\n";
    h << "};\nconstexpr int TEXT_SECTION_COUNT = " << sections.size() << ";\n\n}  // namespace lm\n";
    write_if_changed(argv[3], h.str());
    return 0;
}
