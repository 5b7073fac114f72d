// The utility library's definition look-up window: the senses of the translation text
// from the WordNet database with their synonyms; a chosen synonym becomes the new
// translation text.
#pragma once

#include <QDialog>
#include <string>

#include "reference/wordnet.h"

class QListWidget;
class QLabel;

namespace qv {

class UserInterface;

class DefinitionDialog : public QDialog {
public:
    static constexpr const char* kCaption = "Quorvanta - Definition";
    DefinitionDialog(QWidget* parent, const std::string& word, std::vector<WordSense> senses);
    // The chosen synonym in code page 1252 (empty when none is selected).
    std::string Chosen() const;

    QListWidget* meanings = nullptr;
    QListWidget* synonyms = nullptr;
    QLabel* gloss = nullptr;

private:
    void ShowSense(int row);
    std::vector<WordSense> senses_;
};

// Ordinal 5 with a window: the replacement text chosen by the user, or an empty text
// (Cancel, nothing found, no database; the last two are told).
std::string LookUpDefinitionWindow(QWidget* parent, const std::string& translation, const WordNet& wordnet,
                                   UserInterface& ui);

}  // namespace qv
