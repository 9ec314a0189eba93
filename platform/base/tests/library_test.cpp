#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Library.h"

using platform::Library;

TEST(Library, WindowsNameMapsToSharedLibrary) {
    EXPECT_EQ(Library::sharedNameFor("vyr_api.dll"), "vyr_api.so");
    EXPECT_EQ(Library::sharedNameFor("VYR_API.DLL"), "VYR_API.so");
    EXPECT_EQ(Library::sharedNameFor("already.so"), "already.so");
}

TEST(Library, LoadsByFullPathAndFindsSymbol) {
    Library library = Library::load(PROBE_DIR, "platform_base_probe.dll");
    ASSERT_TRUE(library.isLoaded()) << library.error();
    auto answer = library.function<int (*)()>("probe_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.symbol("no_such_symbol"), nullptr);
}

TEST(Library, MissingLibraryGivesError) {
    Library library = Library::load("/no/such/folder", "vyr_api.dll");
    EXPECT_FALSE(library.isLoaded());
    EXPECT_NE(library.error().find("vyr_api.so"), std::string::npos);
    EXPECT_EQ(library.symbol("anything"), nullptr);
}
