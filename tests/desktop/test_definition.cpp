// The definition window (utility library ordinal 5) over a small WordNet database the
// test writes: a chosen synonym is the replacement text, Cancel gives an empty text.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "common/ui.h"
#include "desktop/definition.h"
#include "tests/support/qttest.h"
#include "tests/support/testsupport.h"

namespace {

// Two noun senses of "counsel" in the database's layout (licence line first, index
// lines sorted, synsets at the byte offsets the index names).
void WriteDatabase(const std::string& dir) {
    // The index must give the byte position of each synset line, so the size of the text is taken
    // just before each line is appended. The licence line is 17 bytes with its newline, which
    // makes the first position 17, written as 00000017. A change to any line in front of a synset
    // moves it, and the measured values follow.
    std::string data = "  1 licence text\n";
    const size_t first = data.size();
    data += "00000017 18 n 02 lawyer 0 attorney 0 000 | a professional person authorized to practice law  \n";
    const size_t second = data.size();
    data += "00000099 09 n 02 counsel 0 advice 0 000 | something that provides direction  \n";
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%08zu", first);
    std::snprintf(b, sizeof b, "%08zu", second);
    std::string index = "  1 licence text\n";
    // The order of the offsets is the order of the meanings: the lawyer sense comes first for this
    // word, its own sense second.
    index += std::string("counsel n 2 0 2 0 ") + a + " " + b + "  \n";
    index += std::string("lawyer n 1 0 1 0 ") + a + "  \n";
    qvtest::WriteFile(dir + "/data.noun", data);
    qvtest::WriteFile(dir + "/index.noun", index);
}

TEST(DefinitionWindow, ChoosingASynonymReplacesTheText) {
    qvtest::TempDir dir;
    WriteDatabase(dir.path());
    qv::WordNet wn(dir.path());
    qv::ScriptedUserInterface ui;
    QStringList meanings;
    QString gloss;
    qvtest::WhenModal([&](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("Meanings");
        auto* synonyms = w->findChild<QListWidget*>("Synonyms");
        ASSERT_TRUE(list && synonyms);
        for (int i = 0; i < list->count(); ++i) meanings << list->item(i)->text();
        // Read before any row is changed, so this is the gloss of the meaning selected when the
        // window opens.
        gloss = w->findChild<QLabel*>("Gloss")->text();
        // The meaning must change before the synonym is picked. Row 1 of the second sense is
        // "advice"; row 1 of the first would be "attorney".
        list->setCurrentRow(1);
        synonyms->setCurrentRow(1);
        w->findChild<QPushButton*>("Replace")->click();
    });
    // The capital letter matters: the index holds the word in lower case and must still match.
    EXPECT_EQ(qv::LookUpDefinitionWindow(nullptr, "Counsel", wn, ui), "advice");
    EXPECT_EQ(meanings, (QStringList{"(noun) lawyer", "(noun) counsel"}));
    EXPECT_EQ(gloss, "a professional person authorized to practice law");

    qvtest::WhenModal([](QWidget* w) { w->findChild<QPushButton*>("Cancel")->click(); });
    EXPECT_EQ(qv::LookUpDefinitionWindow(nullptr, "lawyer", wn, ui), "");
    EXPECT_TRUE(ui.shown.empty());
}

TEST(DefinitionWindow, NothingFoundOrNoDatabaseIsTold) {
    qvtest::TempDir dir;
    WriteDatabase(dir.path());
    qv::ScriptedUserInterface ui;
    EXPECT_EQ(qv::LookUpDefinitionWindow(nullptr, "zyzzyva", qv::WordNet(dir.path()), ui), "");
    EXPECT_TRUE(ui.Saw("No definition was found for \"zyzzyva\"."));
    // The folder "missing" is not created, which gives a different message from a word absent from
    // a working database.
    EXPECT_EQ(qv::LookUpDefinitionWindow(nullptr, "lawyer", qv::WordNet(dir / "missing"), ui), "");
    EXPECT_TRUE(ui.Saw("The word database for definitions is not installed."));
}

}  // namespace
