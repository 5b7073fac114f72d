// The help pages every Help button and F1 lands on: each context number a program
// uses is mapped in its contexts file, and the page it maps to is the one that
// describes that dialog (its heading carries the dialog's caption).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/integers.h"
#include "common/settings.h"
#include "notesexport/notesprint.h"
#include "tests/support/testsupport.h"
#include "viewer/choosejobdict.h"
#include "viewer/commands.h"
#include "viewer/jobdictdialog.h"

namespace {

// What a Help of the program shows: the caption of the dialog (or the window's
// title) the page's heading names.
using Captions = std::map<uint32_t, std::string>;

// The contexts file of help/<program>/: context number to "page[#anchor]".
std::map<uint32_t, std::string> ContextsFile(const std::string& program) {
    std::string url = qv::HelpPageFor(program + ".chm", 1);
    EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
    std::string index = url.substr(7, url.find('#') == std::string::npos ? std::string::npos : url.find('#') - 7);
    std::string folder = index.substr(0, index.rfind('/'));
    std::ifstream in(folder + "/contexts");
    EXPECT_TRUE(in.good()) << folder;
    std::map<uint32_t, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string number, page;
        if (!(words >> number >> page) || number[0] == '#') continue;
        std::optional<uint32_t> context = qv::ParseInteger<uint32_t>(number, 0);
        EXPECT_TRUE(context.has_value()) << line;
        if (context) out[*context] = page;
    }
    return out;
}

// The text of the page's first heading.
std::string Heading(const std::string& url) {
    std::string path = url.substr(7, url.find('#') == std::string::npos ? std::string::npos : url.find('#') - 7);
    std::string html = qvtest::ReadFile(path);
    size_t open = html.find("<h1>");
    size_t close = html.find("</h1>", open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return html.substr(open + 4, close - open - 4);
}

void CheckEveryContext(const std::string& program, const Captions& captions) {
    std::map<uint32_t, std::string> mapped = ContextsFile(program);
    for (const auto& [context, caption] : captions) {
        SCOPED_TRACE(program + " context " + std::to_string(context) + " (" + caption + ")");
        ASSERT_TRUE(mapped.count(context)) << "not in the contexts file";
        std::string url = qv::HelpPageFor(program + ".chm", context);
        std::string page = mapped[context].substr(0, mapped[context].find('#'));
        EXPECT_NE(url.find("/" + page), std::string::npos) << url << ": the mapped page is not installed";
        EXPECT_NE(Heading(url).find(caption), std::string::npos) << url << " is headed '" << Heading(url) << "'";
    }
    for (const auto& [context, page] : mapped)
        EXPECT_TRUE(captions.count(context))
            << program << ": " << context << " -> " << page << " is no context the program uses";
}

TEST(HelpPages, EveryStenoContextLandsOnThePageOfItsDialog) {
    CheckEveryContext("steno", {
                                   {qv::viewer::kHelpContextIndex, "Quorvanta View Notes Program"},
                                   {qv::viewer::kHelpContextMain, "The notes window"},
                                   {qv::viewer::kHelpContextPreferences, "Options"},
                                   {qv::kChooseJobDictHelpContext, "Choose Job Dictionary"},
                                   {qv::kJobDictHelpContext, "Add to Job Dictionary"},
                                   {qv::kNotesPrintHelpContext, "Print/PDF Options"},
                               });
}

// The dialogs' own constants live in the engines (fullpage/, condensed/), which cannot
// be linked into one test (both name their dialog models alike): the numbers are
// written here as those headers give them.
TEST(HelpPages, EveryVelmarContextLandsOnThePageOfItsDialog) {
    CheckEveryContext("velmar", {
                                    {1, "VELMAR"},
                                    {0xFFFF03F0, "Print Options"},
                                    {0xFFFF0417, "Print Preferences"},
                                });
}

TEST(HelpPages, EveryTessalinContextLandsOnThePageOfItsDialog) {
    CheckEveryContext("tessalin", {
                                      {1, "Tessalin"},
                                      {0xFFFF0402, "Tessalin Print Options"},
                                      {0xFFFF040D, "Edit Common Word List"},
                                      {0xFFFF040F, "Print Setup"},
                                      {0xFFFF0438, "Tessalin Preferences"},
                                  });
}

// Every page of a program's help is reachable: linked from another page of it.
TEST(HelpPages, EveryStenoPageIsLinkedFromAnother) {
    std::string url = qv::HelpPageFor("steno.chm", 1);
    std::string index = url.substr(7);
    std::string folder = index.substr(0, index.rfind('/'));
    std::string all;
    std::vector<std::string> pages;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() != ".html") continue;
        pages.push_back(e.path().filename().string());
        all += qvtest::ReadFile(e.path().string());
    }
    EXPECT_GE(pages.size(), 12u);
    for (const std::string& p : pages) {
        if (p == "index.html") continue;
        EXPECT_NE(all.find("href=\"" + p), std::string::npos) << p << " is linked from nowhere";
    }
}

}  // namespace
