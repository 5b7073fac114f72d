/*
 * Supplies the defaults of the user interface and two versions that need no window. The scripted
 * one takes its answers from the front of queues filled beforehand and appends messages and
 * questions to a list that can be checked afterwards. The console one prints to standard error and
 * returns the default answer or the initial name without waiting for input. Choosing several files
 * falls back on the virtual single-file call, so a class that overrides only that one gets both.
 */
#include "common/ui.h"

#include <cstdio>

#include "common/cp1252.h"

namespace qv {

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::Ok: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    // Reached only by a value outside the enum, since the four enumerators return above.
    return "?";
}

// Empty means cancelled, so a class without file dialogs of its own acts as if the user had
// cancelled them.
std::string UserInterface::ChooseOpenFile(const std::string&, const std::string&, const std::string&) { return {}; }
std::string UserInterface::ChooseSaveFile(const std::string&, const std::string&, const std::string&) { return {}; }
std::vector<std::string> UserInterface::ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                                        const std::string& initialName) {
    std::string one = ChooseOpenFile(caption, filter, initialName);
    if (one.empty()) return {};
    return {one};
}

void UserInterface::NameFile(const std::string&) {}

void ScriptedUserInterface::Tell(const std::string& caption, const std::string& text, Icon icon) {
    shown.push_back({caption, text, icon, false, Buttons::Ok, Answer::Ok});
}

Answer ScriptedUserInterface::Ask(const std::string& caption, const std::string& text, Buttons buttons,
                                  Answer defaultAnswer, Icon icon) {
    Answer a = defaultAnswer;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    // Recorded once the answer is settled, so the entry holds the answer the caller gets.
    shown.push_back({caption, text, icon, true, buttons, a});
    return a;
}

std::string ScriptedUserInterface::ChooseOpenFile(const std::string& caption, const std::string&, const std::string&) {
    fileRequests.push_back(caption);
    if (fileChoices.empty()) return {};
    std::string f = fileChoices.front();
    fileChoices.pop_front();
    return f;
}

std::string ScriptedUserInterface::ChooseSaveFile(const std::string& caption, const std::string& filter,
                                                  const std::string& initialName) {
    // Open and save dialogs draw on the same queue, so fileChoices must follow the order in which
    // the dialogs come up.
    return ChooseOpenFile(caption, filter, initialName);
}

std::vector<std::string> ScriptedUserInterface::ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                                                const std::string& initialName) {
    // The base version calls this class's ChooseOpenFile, which records the caption itself;
    // recording it before this line would list the request twice.
    if (fileListChoices.empty()) return UserInterface::ChooseOpenFiles(caption, filter, initialName);
    fileRequests.push_back(caption);
    std::vector<std::string> files = fileListChoices.front();
    fileListChoices.pop_front();
    return files;
}

bool ScriptedUserInterface::Saw(const std::string& text) const {
    for (const auto& m : shown)
        if (m.text == text) return true;
    return false;
}

void ConsoleUserInterface::Tell(const std::string& caption, const std::string& text, Icon) {
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
}

// The path is printed without conversion, since it is not code page 1252 text like the messages.
void ConsoleUserInterface::NameFile(const std::string& path) { std::fprintf(stderr, "  %s\n", path.c_str()); }

Answer ConsoleUserInterface::Ask(const std::string& caption, const std::string& text, Buttons, Answer defaultAnswer,
                                 Icon) {
    std::fprintf(stderr, "%s: %s [%s]\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str(),
                 AnswerName(defaultAnswer));
    return defaultAnswer;
}

std::string ConsoleUserInterface::ChooseOpenFile(const std::string&, const std::string&,
                                                 const std::string& initialName) {
    return initialName;
}
std::string ConsoleUserInterface::ChooseSaveFile(const std::string&, const std::string&,
                                                 const std::string& initialName) {
    return initialName;
}

}  // namespace qv
