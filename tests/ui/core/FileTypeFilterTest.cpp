/*
 * Tests the save-dialog helpers. withDefaultExtension appends "bank", the first extension of the
 * filter that has any, unless the name already ends in one of the listed extensions.
 * proposedFileName picks a usable name that does not start with a dot from its candidates.
 */
#include <gtest/gtest.h>

#include "ui/core/FileTypeFilter.h"

namespace cw::ui {
namespace {

TEST(SaveFileName, TheDefaultExtensionIsAddedUnlessTheNameEndsWithOneOfTheFilters) {
    const std::vector<FileTypeFilter> banks{{u"Anything", {}},
                                            {u"Tessarine Bank", {u"bank", u"bnk"}}};
    struct Case {
        const char* typed;
        const char* written;
    };
    // Matching ignores case ("kit.BANK") and needs a dot before the extension ("kitbank"), and
    // other dotted endings such as ".2" or ".c" do not count.
    for (const Case c :
         {Case{"My Bank Vol. 2", "My Bank Vol. 2.bank"}, Case{"kit", "kit.bank"},
          Case{"kit.bank", "kit.bank"}, Case{"kit.BANK", "kit.BANK"}, Case{".bank", ".bank"},
          Case{"a.b.c", "a.b.c.bank"}, Case{"old.bnk", "old.bnk"}, Case{"kitbank", "kitbank.bank"},
          Case{"Drums v1.2", "Drums v1.2.bank"}}) {
        EXPECT_EQ(withDefaultExtension(std::filesystem::path("/saved") / c.typed, banks),
                  std::filesystem::path("/saved") / c.written)
            << c.typed;
    }
    EXPECT_EQ(withDefaultExtension("/saved/kit", {{u"Anything", {}}}), "/saved/kit")
        << "no filter with an extension adds nothing";
}

TEST(SaveFileName, NoHiddenNameIsEverProposed) {
    // Candidates are tried in order, and names made only of dots and spaces fall through to
    // "Untitled". A leading dot is dropped and a slash becomes a dash.
    EXPECT_EQ(proposedFileName({u"mybank", u"My Bank"}), u"mybank");
    EXPECT_EQ(proposedFileName({u"", u"My Bank"}), u"My Bank");
    EXPECT_EQ(proposedFileName({u"", u""}), u"Untitled");
    EXPECT_EQ(proposedFileName({u"..", u". "}), u"Untitled");
    EXPECT_EQ(proposedFileName({u".hidden"}), u"hidden");
    EXPECT_EQ(proposedFileName({u"AC/DC"}), u"AC-DC");
}

}  // namespace
}  // namespace cw::ui
