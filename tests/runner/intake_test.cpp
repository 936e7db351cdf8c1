// What the platforms' names say, and what is litter beside a hand-in.
#include "intake/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Intake, MoodleNamesGiveTheStudentTheIdAndTheFile)
{
    struct Case {
        const char *name;
        bool matched;
        const char *display, *id, *rest;
    };
    for (const Case &c : std::vector<Case>{
             {"Ana Beatriz Souza_10001_assignsubmission_file_", true, "Ana Beatriz Souza", "10001",
              ""},
             {"Ana_B_Souza_7_assignsubmission_file_profile.cpp", true, "Ana_B_Souza", "7",
              "profile.cpp"},
             {"João Sá_42_assignsubmission_onlinetext_onlinetext.html", true, "João Sá", "42",
              "onlinetext.html"},
             {"Ana_x1_assignsubmission_file_", false, "", "", ""},
             {"_10001_assignsubmission_file_", false, "", "", ""},
             {"Ana_10001_assignsubmission_", false, "", "", ""},
             {"ana", false, "", "", ""},
         }) {
        check::PlatformName said;
        ASSERT_EQ(check::moodle_name(c.name, said), c.matched) << c.name;
        if (c.matched) {
            EXPECT_EQ(said.display, c.display) << c.name;
            EXPECT_EQ(said.id, c.id) << c.name;
            EXPECT_EQ(said.rest, c.rest) << c.name;
        }
    }
}

TEST(Intake, ClonesShareTheAssignmentsNameUpToADash)
{
    EXPECT_EQ(check::classroom_prefix({"lista-1-ana", "lista-1-bruno"}), 8U);
    EXPECT_EQ(check::classroom_prefix({"lista-1-ana", "lista-1-anabel"}), 8U);
    EXPECT_EQ(check::classroom_prefix({"lista-1-ana"}), 0U);
    EXPECT_EQ(check::classroom_prefix({"ana", "bruno"}), 0U);
    EXPECT_EQ(check::classroom_prefix({"lista-ana", "lista-"}), 0U); // one would have no name
}

TEST(Intake, LitterIsWhatSystemsAndEditorsLeave)
{
    for (const char *name : {"__MACOSX", ".DS_Store", ".git", "profile.cpp~", "#profile.cpp#",
                             "profile.cpp.bak", "Thumbs.db", "desktop.ini"}) {
        EXPECT_TRUE(check::is_litter(name)) << name;
    }
    for (const char *name : {"profile.cpp", "entrega", ".", "..", "#", "lista.zip"}) {
        EXPECT_FALSE(check::is_litter(name)) << name;
    }
    EXPECT_TRUE(check::is_zip_name("Lista1.ZIP"));
    EXPECT_FALSE(check::is_zip_name("zip"));
}

} // namespace
