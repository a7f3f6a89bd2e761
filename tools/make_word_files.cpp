// Makes the spell checker's word files from a plain word list of one word a line:
//   make_word_files WORD_LIST OUT_DIR
// writes OUT_DIR/WORDS10.DAT and OUT_DIR/WORDS20.DAT. It refuses (exit status 1, nothing written)
// a list whose files would hold more records than the program's look-up reaches.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "dictionary/word_list_build.h"

namespace {

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::cerr << "make_word_files: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_word_files WORD_LIST OUT_DIR\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_word_files: cannot read the word list " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream list;
    list << in.rdbuf();
    const lm::BuiltWordFiles files = lm::build_word_files(list.str());
    if (files.refused) {
        std::cerr << "make_word_files: " << argv[1] << ": " << files.refusal << "\n";
        return 1;
    }
    const std::string dir = argv[2];
    if (!write_file(dir + "/WORDS10.DAT", files.words10) || !write_file(dir + "/WORDS20.DAT", files.words20)) return 1;
    std::cout << "make_word_files: " << files.word_count10 << " words of 1 to 10 letters, " << files.word_count20
              << " of 11 to 20 letters\n";
    return 0;
}
