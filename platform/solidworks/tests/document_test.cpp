#include <gtest/gtest.h>

#include "com/ComBstr.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/Document.h"

namespace {

class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override { sw::Calls::reset(); }
    void TearDown() override { sw::Calls::reset(); }
};

TEST_F(DocumentTest, AnswersTypeTitlePathAndUnitsAndLogsEachCall) {
    {
        // The block releases the application before liveObjects() is read, so the final zero is
        // taken after its pointer is gone.
        com::ComPtr<sw::Application> application = sw::make<sw::Application>();
        sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\Models\\PLATE.SLDPRT");
        plate.units[0] = 3;
        long type = 0;
        com::ComBstr title;
        com::ComBstr path;
        std::vector<long> units;
        EXPECT_EQ(plate.GetType(&type), S_OK);
        EXPECT_EQ(plate.GetTitle(title.put()), S_OK);
        EXPECT_EQ(plate.GetPathName(path.put()), S_OK);
        EXPECT_EQ(plate.GetUnits(&units), S_OK);
        EXPECT_EQ(type, sw::swDocPART);
        EXPECT_EQ(title.str(), L"PLATE.SLDPRT");
        EXPECT_EQ(path.str(), L"C:\\Models\\PLATE.SLDPRT");
        ASSERT_FALSE(units.empty());
        EXPECT_EQ(units[0], 3);
        // The document goes by its file name without the extension here, while GetTitle answers
        // with the extension.
        EXPECT_EQ(sw::Calls::count("IModelDoc2::GetTitle", "PLATE"), 1u);
        // One for each of the four getters; adding the document and writing units[0] directly do
        // not count.
        EXPECT_EQ(sw::Calls::total(), 4u);
    }
    EXPECT_EQ(sw::liveObjects(), 0u);
}

TEST_F(DocumentTest, MembersFailOrAnswerNullPerMemberAndPerObject) {
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\Models\\PLATE.SLDPRT");
    sw::Document& pin = application->addDocument(sw::swDocPART, L"C:\\Models\\PIN.SLDPRT");
    sw::Calls::fail("IModelDoc2::GetTitle", "PIN", E_UNEXPECTED);
    // No document is named, so the plan is for the method itself. The call still answers S_OK, but
    // with a null string.
    sw::Calls::answerNull("IModelDoc2::GetPathName");
    com::ComBstr title;
    EXPECT_EQ(plate.GetTitle(title.put()), S_OK);
    EXPECT_EQ(pin.GetTitle(title.put()), E_UNEXPECTED);
    // The first call left PLATE's title here, so null shows that a failed call does not leave the
    // old text behind.
    EXPECT_EQ(title.get(), nullptr);
    com::ComBstr path;
    EXPECT_EQ(plate.GetPathName(path.put()), S_OK);
    EXPECT_EQ(path.get(), nullptr);
}

TEST_F(DocumentTest, TheKthCallFailsAlone) {
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\Models\\PLATE.SLDPRT");
    // Calls are numbered from 1: the first succeeds, the second gives E_FAIL, and the third
    // succeeds again because the plan is spent.
    sw::Calls::failCallNumber(2);
    long type = 0;
    EXPECT_EQ(plate.GetType(&type), S_OK);
    EXPECT_EQ(plate.GetType(&type), E_FAIL);
    EXPECT_EQ(plate.GetType(&type), S_OK);
}

TEST_F(DocumentTest, OnlyAnAssemblyAnswersToTheAssemblyInterface) {
    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
    sw::Document& plate = application->addDocument(sw::swDocPART, L"C:\\Models\\PLATE.SLDPRT");
    sw::Document& arm = application->addDocument(sw::swDocASSEMBLY, L"C:\\Models\\ARM.SLDASM");
    com::ComPtr<IAssemblyDoc> assembly;
    EXPECT_EQ(com::ComPtr<IModelDoc2>(&plate).queryInterface(IAssemblyDoc::iid(), assembly), E_NOINTERFACE);
    EXPECT_EQ(com::ComPtr<IModelDoc2>(&arm).queryInterface(IAssemblyDoc::iid(), assembly), S_OK);
    EXPECT_TRUE(assembly);
}

}  // namespace
