/*
 * Looks up the senses of a word and lets the user choose a synonym for it. LookUpDefinitionWindow
 * queries the database, runs the dialog modally and returns the choice. Inside the dialog,
 * selecting a meaning makes ShowSense refill the synonym list and the gloss, and the current
 * synonym in turn enables the Replace button and is what Chosen returns.
 */
#include "desktop/definition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/cp1252.h"
#include "desktop/buttonrow.h"
#include "desktop/qtui.h"

namespace qv {

DefinitionDialog::DefinitionDialog(QWidget* parent, const std::string& word, std::vector<WordSense> senses)
    : QDialog(parent), senses_(std::move(senses)) {
    setObjectName("DEFINITION");
    setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral(": ") + FromCp1252(word));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* meaningsLabel = new QLabel(QStringLiteral("&Meanings:"), this);
    meanings = new QListWidget(this);
    meanings->setObjectName("Meanings");
    meanings->setAccessibleName(QStringLiteral("Meanings"));
    meaningsLabel->setBuddy(meanings);
    // Rows must keep the order of senses_, because ShowSense uses the row as its index. A sense
    // without synonyms still gets a row, showing just its part of speech.
    for (const auto& s : senses_) {
        QString first = s.synonyms.empty() ? QString() : QString::fromStdString(s.synonyms.front());
        meanings->addItem(QStringLiteral("(%1) %2").arg(QString::fromStdString(s.partOfSpeech), first));
    }
    left->addWidget(meaningsLabel);
    left->addWidget(meanings);
    auto* right = new QVBoxLayout;
    auto* synonymsLabel = new QLabel(QStringLiteral("&Synonyms:"), this);
    synonyms = new QListWidget(this);
    synonyms->setObjectName("Synonyms");
    synonyms->setAccessibleName(QStringLiteral("Synonyms"));
    synonymsLabel->setBuddy(synonyms);
    right->addWidget(synonymsLabel);
    right->addWidget(synonyms);
    lists->addLayout(left, 2);
    lists->addLayout(right, 1);
    layout->addLayout(lists);
    gloss = new QLabel(this);
    gloss->setObjectName("Gloss");
    gloss->setWordWrap(true);
    gloss->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(gloss);
    ButtonRow buttons = MakeButtonRow(this, {{"&Replace", "Replace", RowButton::Right, true}, {"&Cancel", "Cancel"}});
    QPushButton* replace = buttons[0];
    connect(replace, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons.layout);
    connect(meanings, &QListWidget::currentRowChanged, this, [this](int row) { ShowSense(row); });
    // A double click accepts directly, without passing through the Replace button.
    connect(synonyms, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(synonyms, &QListWidget::currentRowChanged, this,
            [replace, this](int) { replace->setEnabled(synonyms->currentItem() != nullptr); });
    // This must come after the connections: the row change is what calls ShowSense and fills the
    // synonyms and gloss for the first sense.
    if (!senses_.empty()) meanings->setCurrentRow(0);
    // Sets the starting state even when no synonym row change was signalled, as with no senses or
    // a first sense without synonyms; Replace is then disabled.
    replace->setEnabled(synonyms->currentItem() != nullptr);
}

void DefinitionDialog::ShowSense(int row) {
    synonyms->clear();
    gloss->clear();
    // The list reports row -1 when nothing is current; both panes then stay empty.
    if (row < 0 || static_cast<size_t>(row) >= senses_.size()) return;
    const WordSense& s = senses_[static_cast<size_t>(row)];
    for (const auto& w : s.synonyms) synonyms->addItem(QString::fromStdString(w));
    gloss->setText(QString::fromStdString(s.gloss));
    // Preselecting the first synonym lets Replace work at once after a change of meaning.
    if (synonyms->count() > 0) synonyms->setCurrentRow(0);
}

std::string DefinitionDialog::Chosen() const {
    QListWidgetItem* item = synonyms->currentItem();
    // The list holds Unicode text, so the choice is converted back to the code page in which the
    // word came in.
    return item ? ToCp1252(item->text()) : std::string();
}

// The result is empty when the database is unavailable, no sense is found, the dialog is cancelled
// or no synonym is current.
std::string LookUpDefinitionWindow(QWidget* parent, const std::string& translation, const WordNet& wordnet,
                                   UserInterface& ui) {
    if (!wordnet.Available()) {
        ui.Tell(DefinitionDialog::kCaption, "The word database for definitions is not installed.");
        return {};
    }
    // The database's words are plain ASCII or UTF-8.
    std::vector<WordSense> senses = wordnet.Senses(Cp1252ToUtf8(translation));
    if (senses.empty()) {
        ui.Tell(DefinitionDialog::kCaption, "No definition was found for \"" + translation + "\".");
        return {};
    }
    DefinitionDialog d(parent, translation, std::move(senses));
    if (d.exec() != QDialog::Accepted) return {};
    // The limit counts bytes after the conversion to a single-byte code page, so the cut cannot
    // split a character.
    return d.Chosen().substr(0, 255);
}

}  // namespace qv
