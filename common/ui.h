// How engines talk to the user: tell (a message box) and ask (a question with buttons),
// plus file choices. Engines never reach a window directly, so they run headless in
// tests and in --batch.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qv {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

const char* AnswerName(Answer a);

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // A message with an OK button. Texts are code page 1252.
    virtual void Tell(const std::string& caption, const std::string& text, Icon icon = Icon::None) = 0;
    // A question; `defaultAnswer` is the default button.
    virtual Answer Ask(const std::string& caption, const std::string& text, Buttons buttons, Answer defaultAnswer,
                       Icon icon = Icon::Question) = 0;
    // File dialogs: the chosen path, or empty when the user cancels.
    virtual std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                                       const std::string& initialName);
    virtual std::string ChooseSaveFile(const std::string& caption, const std::string& filter,
                                       const std::string& initialName);
    // An open dialog that allows several files: the chosen paths in the order the user
    // chose them, empty when the user cancels. By default one file through
    // ChooseOpenFile.
    virtual std::vector<std::string> ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                                     const std::string& initialName);
    // The file the message just told is about (file system bytes), where the message's
    // text is fixed and does not name it (" File not found "). The console prints it on
    // a line of its own after the message; a window adds nothing.
    virtual void NameFile(const std::string& path);
};

// One message or question as it was shown.
struct ShownMessage {
    std::string caption;
    std::string text;
    Icon icon = Icon::None;
    bool question = false;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
};

// Answers questions from a script (default button when the script runs dry) and
// records everything shown. For tests.
class ScriptedUserInterface : public UserInterface {
public:
    std::deque<Answer> answers;
    std::deque<std::string> fileChoices;  // "" = cancel
    // Answers of ChooseOpenFiles (an empty list = cancel); when none is left it takes
    // one file from fileChoices.
    std::deque<std::vector<std::string>> fileListChoices;
    std::vector<ShownMessage> shown;
    std::vector<std::string> fileRequests;  // captions of file dialogs shown
    std::vector<std::string> namedFiles;    // NameFile's paths

    void Tell(const std::string& caption, const std::string& text, Icon icon = Icon::None) override;
    Answer Ask(const std::string& caption, const std::string& text, Buttons buttons, Answer defaultAnswer,
               Icon icon = Icon::Question) override;
    std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;
    std::string ChooseSaveFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;
    std::vector<std::string> ChooseOpenFiles(const std::string& caption, const std::string& filter,
                                             const std::string& initialName) override;
    void NameFile(const std::string& path) override { namedFiles.push_back(path); }

    // True when a message with this exact text was shown.
    [[nodiscard]] bool Saw(const std::string& text) const;
};

// --batch: prints "caption: text" to standard error and takes the default answer.
// File dialogs answer with the initial name.
class ConsoleUserInterface : public UserInterface {
public:
    void Tell(const std::string& caption, const std::string& text, Icon icon = Icon::None) override;
    void NameFile(const std::string& path) override;
    Answer Ask(const std::string& caption, const std::string& text, Buttons buttons, Answer defaultAnswer,
               Icon icon = Icon::Question) override;
    std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;
    std::string ChooseSaveFile(const std::string& caption, const std::string& filter,
                               const std::string& initialName) override;
};

}  // namespace qv
