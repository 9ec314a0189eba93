/*
 * Looks at the built library from outside. One test runs nm on it and compares the names found
 * with the full list of flat functions; the other calls a function compiled as C that builds and
 * releases a model. The build has to define VYR_API_LIBRARY as the path of the library.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The defined names of the library's dynamic symbol table, as the platform's nm lists them.
std::set<std::string> exportedNames(const std::string& library) {
    std::set<std::string> names;
    // A pipe that cannot be opened gives an empty set, which fails the comparison in the test
    // instead of passing unnoticed.
    FILE* pipe = ::popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    ::pclose(pipe);
    return names;
}

// Set equality works both ways: a missing function fails, and so does an extra symbol. A new flat
// function has to be added to this list.
TEST(Exports, ExactlyTheFlatFunctionsAreVisible) {
    const std::set<std::string> expected = {
        "vyrt_create_cadmodel",
        "vyrt_create_cadmodelref",
        "vyrt_cadmodelref_getcadmodel",
        "vyrt_create_assemcomp",
        "vyrt_create_assemcomp_fromstr",
        "vyrt_create_constrain",
        "vyrt_create_cadcs",
        "vyrt_create_cad2mb",
        "vyrt_add_refincadmodel",
        "vyrt_add_refincomp",
        "vyrt_add_constrain",
        "vyrt_add_cadcs",
        "vyrt_cadmodel_setfilename",
        "vyrt_set_reffixedflag",
        "vyrt_set_refflexibleflag",
        "vyrt_get_reffixedflag",
        "vyrt_get_refflexibleflag",
        "vyrt_set_units",
        "vyrt_set_tolerances",
        "vyrt_write_xml",
        "vyrt_release_buffer",
        "vyrt_release_object",
        "vyrt_connectto_talvox",
        "vyrt_disconnectfrom_talvox",
        "vyrt_open_help",
        "vyrt_open_demo",
    };
    EXPECT_EQ(exportedNames(VYR_API_LIBRARY), expected);
}

}  // namespace

extern "C" int c_caller_build_and_release(void);

TEST(Exports, ACallerInCBuildsAndReleasesAModel) {
    EXPECT_EQ(c_caller_build_and_release(), 0);
}
