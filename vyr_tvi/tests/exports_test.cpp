// The library shows the host its three entry points and nothing else.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "vyr_tvi/vyr_tvi.h"

namespace {

// Names of the defined global and weak symbols in an ELF64 file's dynamic symbol table.
std::set<std::string> exportedSymbols(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file that cannot be opened reads as zero bytes and ends here too. The empty set then fails
    // the comparison in the test, so a read failure cannot pass unnoticed.
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    // Copies the header out with memcpy, because an offset in a char buffer need not be aligned
    // for Elf64_Shdr. The step is the entry size stated in the file.
    auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, file.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol table, sh_link is the index of the section that holds its names.
        Elf64_Shdr strings = section(symbols.sh_link);
        // The section size divided by the entry size gives the count: 240 bytes at 24 bytes each
        // are 10 symbols.
        for (std::size_t k = 0; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + symbols.sh_offset + k * sizeof sym, sizeof sym);
            int binding = ELF64_ST_BIND(sym.st_info);
            // An undefined section index marks a symbol the library imports, and local symbols are
            // not visible to others, so neither counts as an export.
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            // st_name is an offset into the string table, where each name ends with a zero byte.
            names.insert(file.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

TEST(Exports, OnlyTheThreeEntryPointsAreVisible) {
    // The library this test runs against, wherever it was loaded from.
    Dl_info where{};
    // dladdr returns 0 on failure, unlike most calls of its kind.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&TVInitialize_vyr_tvi), &where), 0);
    ASSERT_NE(where.dli_fname, nullptr);
    // The last name is the mangled form of vyr_toolkit_tvi::create_bodycci(). Whole sets are
    // compared, so an extra export fails the test just as a missing one does.
    std::set<std::string> expected = {"TVInitialize_vyr_tvi", "TVTerminate_vyr_tvi",
                                      "_ZN15vyr_toolkit_tvi14create_bodycciEv"};
    EXPECT_EQ(exportedSymbols(where.dli_fname), expected);
}

}  // namespace
